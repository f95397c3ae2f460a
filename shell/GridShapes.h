#pragma once
// Fixed shape of the twenty list grids: rows (header included), columns (title column
// and the last filler column included), widths of columns 1 onward in twips, quick-help tag.
#include <QString>
#include <array>
#include <vector>

namespace velmo::shell {

struct GridShape {
    int rows;                 // header row included
    int cols;                 // title column and the last (filler) column included
    std::vector<int> widths;  // columns 1 .. cols-2 (the last column takes the rest)
    const char* tag;          // quick-help key, "" for none
};

const GridShape& gridShape(int kind);

// Twips to pixels at the 96-dpi reference (15 twips a pixel).
inline int twipsToPx(int twips) { return (twips + 7) / 15; }

// Optional talk-group columns 4, 6, 7, 8, 9 and their widths, switched by Init.EXT bytes 0-4.
inline constexpr std::array<int, 5> OptTalkGroupCols{4, 6, 7, 8, 9};
inline constexpr std::array<int, 5> OptTalkGroupWidths{3500, 2000, 3500, 3500, 3500};

} // namespace velmo::shell
