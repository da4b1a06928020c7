#pragma once
// What one edit of the survey changed, sent once by the command after the model and
// the pipeline are done: the views repaint what it names and nothing else.

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

struct SurveyChangeNotice {
    enum Kind : unsigned {
        kRecords = 1,     // records of the named holes: check boxes, values, depths, positions
        kParameters = 2,  // hole parameters (names, collars, design) of the named holes
        kSettings = 4,    // survey settings: coordinate system, trajectory method
        kStructure = 8,   // holes added or removed, raw records replaced: every hole counts as named
        kRules = 16,      // acceptance limits and the drainage setup
    };

    // The cell a hand correction was typed into: it shows the typed text until the
    // next refill (with `typed`), or the value again (an undo).
    struct Cell {
        int hole = -1;
        int record = -1;
        int column = -1;  // -1: the check box
        bool typed = false;
        QString text;
    };

    unsigned kinds = 0;
    std::vector<int> holes;  // ascending, each once
    std::optional<Cell> cell;

    bool Has(Kind kind) const { return (kinds & kind) != 0; }
    // Whether hole `hole`'s rows or pictures may show something else now.
    bool NamesHole(int hole) const { return Has(kStructure) || std::binary_search(holes.begin(), holes.end(), hole); }
};
