#pragma once
// Tools > Export: the codeplug as a legacy .dcf file (model "KESTRIN", version "V102"),
// an optimised record dump of the .dcf records. Written from the current set, which
// the export leaves as it is, and read back by the .dcf import.
#include "model/Workspace.h"
#include "storage/RdtFile.h"
#include "storage/legacy/LegacyRecords.h"
#include <vector>

namespace velmo::legacy {

// Language texts of section "OTHER": the file was written; the contacts after entry
// 200,000 were not exported.
constexpr int TextExportFileOk = 99272;
constexpr int TextDcfContactsLeftOut = 302975;

struct DcfExportResult {
    bool ok = false;
    std::string error;              // a value the file cannot hold
    std::vector<std::uint8_t> bytes;
    std::size_t contactsLeftOut = 0; // used contacts after entry 200,000
};

// The whole file. packedContacts: the English edition writes both contact lists as
// packed sections, every other edition as 172-byte records.
DcfExportResult BuildDcfFile(const Codeplug& cur, const BandState& band, bool packedContacts);

// Writes the file through a temporary file: a failed export leaves an existing file as
// it was. Success: text 99272, with the notice 302975 as the warning when contacts were
// left out; failure: text 99113, or 99141 for a value the file cannot hold.
rdt::FileResult ExportToDcfFile(const Workspace& ws, const QString& path, bool packedContacts);

// The conversions of this radio's records into the .dcf records.
DcfChannelData ConvertToDcfChannel(const CHData& c);
DcfPersonData ConvertToDcfPerson(const PersonData& p);
void ConvertToDcfTone5(const Tone5Data& from, Tone5Data& to);
DcfOptionData ConvertToDcfOption(const OptionData& o);
void ConvertToDcfAlarm(const AlarmData& from, DcfAlarmData& to);
void ConvertToDcfOneKey(const OneKeyData& from, DcfOneKeyData& to);
DcfAprsData ConvertToDcfAprs(const AprsData& a);
DcfStartData ConvertToDcfStart(const OptionalExData& o);
// The header: "KESTRIN", the band mode, "V102", the five settings parts and the
// layout flags of the export.
void BuildDcfHeader(const RadioSettingsData& rs, int bandMode, bool packedContacts, DcfHeader& h);

} // namespace velmo::legacy
