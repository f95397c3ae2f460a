#pragma once
// The 21 lists that travel as CSV files: their numbering (not the main window's list
// kinds), row captions, capacities, default file names and file-dialog filters.
#include <QString>
#include <array>
#include <vector>

namespace velmo::csv {

enum CSVListIndex : int {
    CSVChannel = 0,
    CSVRadioID = 1,
    CSVZone = 2,
    CSVScan = 3,
    CSVAnalogAddressBook = 4,
    CSVContact = 5,
    CSVPrefabricatedSMS = 6,
    CSVFM = 7,
    CSVReceiveGroupCallList = 8,
    CSV5ToneEncode = 9,
    CSV2ToneEncode = 10,
    CSVDTMFEncode = 11,
    CSVQuickCall = 12,
    CSVStatusInformation = 13,
    CSVOneKey = 14,
    CSVDMRIDList = 15,
    CSVAutoRepeaterOffset = 16,
    CSVRoamingChannel = 17,
    CSVRoamingZone = 18,
    CSVAPRS = 19,
    CSVAM = 20,
    CSVListCount = 21
};

inline bool IsCSVList(int list) { return list >= 0 && list < CSVListCount; }

// Highest record number a list file may carry and the records the export examines;
// -1 for an index outside the catalogue.
int GetCSVListCapacity(int list);

// Language key of the row caption: 29110 + index, and 291100 for the AM list.
int CsvCaptionKey(int list);
QString CsvRowCaption(int list);
// A caption without its accelerator marks ("&").
QString PlainCaption(QString caption);
// The caption without "&", "/" and blanks, followed by ".CSV" ("Zone / Scan" gives
// "ZoneScan.CSV").
QString CsvDefaultFileName(int list);

// One entry of a list-of-files (.LST): a list and its file name.
struct ListFileEntry {
    int list = 0;
    QString fileName;
};
// The 21 lists in index order with their default file names.
std::vector<ListFileEntry> InitDefaultFileNames();

// File-dialog filters in the toolkit's form ("Caption (*.CSV)"); the downloaded contact
// list is offered beside CSV for the import of lists 5 and 15.
QString CsvFileFilter(int list, bool forImport);
QString ListFileFilter();

// Rows of the import and export dialogs from top to bottom: the DMR ID list sits under
// the talk groups.
inline constexpr std::array<int, CSVListCount> DialogRowOrder = {0, 1, 2, 3, 4, 5, 15, 6, 7, 8, 9,
                                                                 10, 11, 12, 13, 14, 16, 17, 18, 19, 20};

} // namespace velmo::csv
