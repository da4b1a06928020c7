#include "parameter_table.h"

#include <iterator>

namespace sondara {

std::vector<HoleParams> ParameterTable(const SurveyStore& store) {
    std::vector<HoleParams> table;
    table.reserve(store.m_holes.size() + store.m_waitingParams.size());
    for (const HoleSurvey& h : store.m_holes) table.push_back(h.params());
    table.insert(table.end(), store.m_waitingParams.begin(), store.m_waitingParams.end());
    return table;
}

void SetParameterTable(SurveyStore& store, std::vector<HoleParams> table) {
    const std::size_t holes = store.m_holes.size();
    for (std::size_t i = 0; i < holes; ++i)
        store.m_holes[i].params() = i < table.size() ? std::move(table[i]) : HoleParams{};
    store.m_waitingParams.clear();
    if (table.size() > holes)
        store.m_waitingParams.assign(std::make_move_iterator(table.begin() + std::ptrdiff_t(holes)),
                                     std::make_move_iterator(table.end()));
    TrimUnnamedTail(store.m_waitingParams);
}

void TrimUnnamedTail(std::vector<HoleParams>& waiting) {
    while (!waiting.empty() && waiting.back().name.empty()) waiting.pop_back();
}

}  // namespace sondara
