#pragma once
// The import staging set: what the files of one import run hold, kept apart from the
// codeplug until every file has been read. References to other lists stay names here;
// they become indices only when the run is applied (SetAllImportData).
#include "csv/Catalogue.h"
#include "csv/Columns.h"
#include "model/Workspace.h"
#include <QString>
#include <array>
#include <vector>

namespace velmo::csv {

// What a channel row names in other lists.
struct ChannelRefs {
    QString contact;
    Long contactId = -1;     // -1: not given
    int contactType = -1;    // -1: any call type
    QString person, scan, gcall, roamZone;
};

struct ImpChannel {
    CHData ch;
    ChannelRefs ref;
};

struct ImportStaging {
    // True for the lists whose file header was recognised in this run.
    std::array<bool, CSVListCount> flags{};
    // Lists that are sized only once a file of theirs is read.
    std::vector<ImpChannel> channels;      // 4002
    std::vector<PersonData> persons;       // 250
    std::vector<ContactData> contacts;     // 10,000 talk groups
    std::vector<ContactData> rxContacts;   // 500,000 (the DMR ID list)

    // Settings references saved while a list is replaced, read back by the resolution.
    QString anaChName, digiChName;
    double anaChRx = -1, anaChTx = -1, digiChRx = -1, digiChTx = -1;
};

// Lists this build stages and applies; the dialog refuses the others with a message.
bool IsImportableList(int list);

// Resets the staging records of one list (the reset values of a fresh import of it).
void ResetImportList(ImportStaging& s, const Workspace& ws, int list);
// Clears every flag; the lists themselves are reset when their file's header is read.
void ResetImportAll(ImportStaging& s);

// ---------------------------------------------------------------- cells

// Whether a trimmed cell is a plain decimal number in the C locale: optional sign,
// digits with an optional "." and an optional exponent. v receives the value.
bool IsCsvNumber(const QString& cell, double* v = nullptr);

struct SetContext {
    CsvTexts& texts;
    int SameName = 0;
};

// Stores one cell (column number above 0) of record `record` (1-based) into the staging
// list. False when the cell cannot be converted (a non-numeric cell where a number is
// needed, a number outside its field's range, a record outside the list); the reader
// then refuses the whole file. A column the list does not use changes nothing.
bool SetImportDataByCell(SetContext& c, ImportStaging& s, int list, long record, int column, const QString& cell);

} // namespace velmo::csv
