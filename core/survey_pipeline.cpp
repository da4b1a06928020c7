#include "survey_pipeline.h"

#include "assembly.h"
#include "parameter_table.h"
#include "trajectory.h"
#include "vector_state.h"

namespace sondara {

namespace {

// The holes are cut anew; the parameter table they had goes on by position.
void Reassemble(SurveyStore& store) {
    std::vector<HoleParams> table = ParameterTable(store);
    AssembleHoles(store);
    SetParameterTable(store, std::move(table));
}

void RebuildAll(SurveyStore& store) {
    Reassemble(store);
    ComputeAllDepths(store);
    ComputeAllTrajectories(store);
}

}  // namespace

bool Recompute(SurveyStore& store, SurveyChange change) {
    ClearUpperVectorState();
    switch (change) {
        case SurveyChange::Loaded:
            // A file that brought its holes keeps their stations exactly as saved.
            if (!store.m_holes.empty()) return false;
            RebuildAll(store);
            return true;
        case SurveyChange::PositionsNarrowed:
            ComputeAllTrajectories(store);
            return false;
        case SurveyChange::Merged:
            return Recompute(store, SurveyChange::Loaded);
        case SurveyChange::DownloadEnded: {
            // Holes need both streams; until the second download ends they stay as they are.
            if (store.m_probeRecords.empty() || store.m_syncRecords.empty()) return false;
            // The records came from the instruments anew: their holes are new holes,
            // whatever holes the survey had before, and take its parameter table by
            // position.
            std::vector<HoleParams> table = ParameterTable(store);
            store.m_holes.clear();
            store.m_waitingParams = std::move(table);
            RebuildAll(store);
            return true;
        }
        case SurveyChange::ParamsSaved:
            ComputeAllDepths(store);
            ComputeAllTrajectories(store);
            return false;
        case SurveyChange::TrajectoryCommand:
            ComputeAllDepths(store);
            ComputeAllTrajectories(store);
            return false;
        case SurveyChange::SampledDisplay:
            ComputeAllDepths(store);
            return false;
        case SurveyChange::SyncCorrected:
            // The pairing changed: every hole is cut and computed again.
            RebuildAll(store);
            return true;
        case SurveyChange::HandDepthCleared:
            // The depth pass gives the record its computed depth back; the stations
            // after it move with it.
            ComputeAllDepths(store);
            ComputeAllTrajectories(store);
            return false;
        case SurveyChange::StationCorrected:
            ComputeAllTrajectories(store);
            return false;
    }
    return false;
}

}  // namespace sondara
