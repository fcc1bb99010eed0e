#pragma once

// The eight columns of every result table, in logical order. Each result frame class takes
// them over as its own static members (class FrmXxx : ..., public FrmColumn).

struct FrmColumn
{
    static constexpr int ThumbNA = 0; // thumbnail of node A
    static constexpr int NameNA = 1;  // name of node A
    static constexpr int LevelNA = 2; // level of node A
    static constexpr int ThumbNB = 3; // thumbnail of node B
    static constexpr int NameNB = 4;  // name of node B
    static constexpr int LevelNB = 5; // level of node B
    static constexpr int NameE = 6;   // similarity text of the edge
    static constexpr int LevelE = 7;  // level of the edge
    static constexpr int Count = 8;
};
