/*
 * Builds a file of the family's format from the current codeplug and writes it to disk. The
 * ConvertToDcf functions copy each settings block field by field into the family's record types,
 * and BuildDcfHeader puts them together into the header. BuildDcfFile then writes into one byte
 * buffer through a PackedWriter, in this order: the header, a table of counts, the used records of
 * each list, the friend positions, the band limits, the APRS data and the start data. Records the
 * family cannot carry raise ExportFailure, and running out of memory raises bad_alloc;
 * BuildDcfFile turns both into an error text and an empty buffer. ExportToDcfFile maps that result
 * to a FileResult and writes the buffer through QSaveFile, leaving the workspace unchanged.
 */
#include "storage/legacy/DcfExport.h"
#include "model/ContactPack.h"
#include "model/FriendList.h"
#include "model/OptimizeCounts.h"
#include <QSaveFile>
#include <memory>

namespace velmo::legacy {

namespace {

// Texts are copied as fixed texts, cut at the target's width.
template <std::size_t N, std::size_t M>
void copyText(FixedText<N>& to, const FixedText<M>& from)
{
    // With equal widths the text is assigned whole; otherwise the raw characters go through set,
    // which fits them to the target's width.
    if constexpr (N == M) to = from;
    else to.set(from.raw());
}

// The entries of the contact database the family's list can hold.
RecordSpan<const ContactData> exportedContacts(const Codeplug& cur)
{
    // A view of only the first DcfContactCapacity entries of the contact database. BuildDcfFile
    // counts the used entries past it as left out.
    return {cur.RX_Contacts, static_cast<std::size_t>(DcfContactCapacity)};
}

// Thrown for a record the file cannot hold. It is caught in BuildDcfFile, where its text becomes
// the export's error (TextValueNotStorable).
struct ExportFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A contact list: a packed section (a Long L, then the L bytes of the blob, records
// numbered by their entries), or a .dcf record of every used entry.
void contactList(PackedWriter& w, RecordSpan<const ContactData> list, bool packed, const char* what)
{
    // Unpacked: each used entry becomes its own record, numbered by its 1-based place in the list.
    // For example, the entry at index 4 is written with ID 5.
    if (!packed) {
        list.forEachWritten([&](std::size_t i, const ContactData& c) {
            if (c.Valid <= 0) return;
            DcfContactData d;
            // Only the ContactData part is assigned, so the fields the family record adds keep
            // their default-constructed values.
            static_cast<ContactData&>(d) = c;
            d.ID = static_cast<Long>(i + 1);
            io(w, d);
        });
        return;
    }
    // Every used entry is checked before anything is packed, so one bad head stops the export with
    // a text such as "contact 12: " followed by the reason.
    list.forEachWritten([&](std::size_t i, const ContactData& c) {
        if (c.Valid > 0)
            if (const std::string why = PackedHeadProblem(c); !why.empty())
                throw ExportFailure(std::string(what) + " " + std::to_string(i + 1) + ": " + why);
    });
    auto& buf = w.buffer();
    // The offset is kept rather than a pointer, because PackContacts appends to buf and may
    // reallocate it.
    const std::size_t lenAt = buf.size();
    // A zero length is written first; the real one is known only after packing and is patched in
    // below.
    w.zeros(4);
    const std::size_t len = PackContacts(list, buf, nullptr, {}, ContactNumbering::ListPosition);
    // Anything over MaxPackedContactsLen fails the whole export rather than being cut.
    if (len > static_cast<std::size_t>(MaxPackedContactsLen))
        throw ExportFailure(std::string(what) + ": packed contacts too long for the file");
    // The length is stored little-endian into the placeholder. For example, len 0x00012345 becomes
    // the bytes 45 23 01 00.
    for (int i = 0; i < 4; ++i) buf[lenAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(len >> (8 * i));
}

// The used records of a list, each carrying its 1-based entry number.
template <class List, class Convert>
void usedRecords(PackedWriter& w, const List& list, Convert&& convert)
{
    // Every slot up to the list's capacity is looked at, but only those with Valid > 0 are
    // written.
    for (std::size_t i = 0; i < List::capacity; ++i)
        if (list[i].Valid > 0) {
            auto r = convert(list[i]);
            // The ID is always replaced by the entry number, so a converter's own ID
            // (ConvertToDcfChannel copies c.ID) never reaches the file.
            r.ID = static_cast<decltype(r.ID)>(i + 1);
            io(w, r);
        }
}

// Identity conversion for lists whose record type is written unchanged. It returns a copy, so
// usedRecords can set its ID without touching the codeplug.
const auto same = [](const auto& r) { return r; };

} // namespace

DcfChannelData ConvertToDcfChannel(const CHData& c)
{
    DcfChannelData d;
    d.ID = c.ID; d.Valid = c.Valid; d.RX_Fre = c.RX_Fre; d.Dup = c.Dup; d.Offset_Fre = c.Offset_Fre;
    d.Type = c.Type; d.Power = c.Power; d.WN = c.WN; d.Invert = c.Invert; d.OVIE = c.OVIE; d.OacsuSet = c.OacsuSet;
    d.TalkAround = c.TalkAround; d.Dec_Type = c.Dec_Type; d.Dec_CTCSS = c.Dec_CTCSS; d.Dec_DCS = c.Dec_DCS;
    d.Enc_Type = c.Enc_Type; d.Enc_CTCSS = c.Enc_CTCSS; d.Enc_DCS = c.Enc_DCS; d.Define_CTCSS = c.Define_CTCSS;
    d.Call_ID = c.Call_ID; d.Own_ID = c.Own_ID; d.Ptt_ID = c.Ptt_ID; d.RepLock = c.RepLock; d.SQLCON = c.SQLCON;
    d.ScanList = c.ScanList; d.GroupID = c.GroupID; d.RPGA = c.RPGA; d.RPGRCODE_2T = c.RPGRCODE_2T;
    d.RPGRCODE_5T = c.RPGRCODE_5T; d.DTMFCode = c.DTMFCode; d.CC = c.CC; d.Slot = c.Slot; d.TDMA = c.TDMA;
    d.TRUNK = c.TRUNK; d.BS_Mode = c.BS_Mode; d.EMG_Key = c.EMG_Key; d.Alone = c.Alone;
    d.Reserved_EMG_Code = c.Reserved_EMG_Code; d.EMG_Kind = c.EMG_Kind; d.Name = c.Name;
    d.Call_ID_Index = c.Call_ID_Index; d.GroupID_Index = c.GroupID_Index; d.R2ToneDecGroup = c.R2ToneDecGroup;
    d.link_measure = c.link_measure; d.simplex = c.simplex;
    d.DigiAprsUpDate = c.DigiAprsUpDate; d.DigiAprsUpNum = c.DigiAprsUpNum;
    // rec_only has no counterpart in CHData and is always written as 0.
    d.rec_only = 0;
    return d;
}

DcfPersonData ConvertToDcfPerson(const PersonData& p)
{
    DcfPersonData d;
    d.ID = p.ID;
    d.Valid = p.Valid;
    d.Code = p.Code;
    d.CC = p.CC;
    // The name may be of a different width on each side, so it goes through copyText.
    copyText(d.Name, p.Name);
    d.Reserved_Name = p.Reserved_Name;
    return d;
}

void ConvertToDcfTone5(const Tone5Data& f, Tone5Data& t)
{
    // t is reset first, so every field not copied below is left at its default value.
    t = Tone5Data{};
    t.Ptt_ID = f.Ptt_ID; t.UncodeAck = f.UncodeAck; t.UncodeToneSet = f.UncodeToneSet;
    t.UncodeToneCount = f.UncodeToneCount; t.UncodeToneLong = f.UncodeToneLong;
    t.UncodeTones_Reserved = f.UncodeTones_Reserved; t.EncodeDelay = f.EncodeDelay; t.EndTM = f.EndTM;
    t.LockOutTM = f.LockOutTM; t.UncodeResetTime = f.UncodeResetTime; t.FirstDelay = f.FirstDelay; t.Beep = f.Beep;
    t.ANI_InterChar = f.ANI_InterChar; t.StopTimeCode = f.StopTimeCode; t.StopTime = f.StopTime;
    t.DecodeTime = f.DecodeTime; t.FirstDelayAfterStop = f.FirstDelayAfterStop; t.UncodeTones2 = f.UncodeTones2;
    std::copy(std::begin(f.CurTone5DefineTS), std::end(f.CurTone5DefineTS), t.CurTone5DefineTS);
    // Only the listed fields of the 16 Tone5Infomation2 entries are taken; the rest stay as the
    // reset left them.
    for (int i = 0; i < 16; ++i) {
        const auto& a = f.Tone5Infomation2[i];
        auto& b = t.Tone5Infomation2[i];
        b.CodeType = a.CodeType; b.UncodeAck = a.UncodeAck; b.ToneCount = a.ToneCount; b.Tones = a.Tones;
        b.ToneShow = a.ToneShow;
    }
    auto code = [](const Tone5Code& a, Tone5Code& b) {
        b.CodeType = a.CodeType; b.ToneCount = a.ToneCount; b.Tones = a.Tones; b.ToneShow = a.ToneShow;
    };
    code(f.Tone5InfoStart, t.Tone5InfoStart);
    code(f.Tone5InfoEnd, t.Tone5InfoEnd);
    // The same four fields are copied for the start code, the end code and each of the 100 codes.
    for (int i = 0; i < 100; ++i) code(f.Tone5Info[i], t.Tone5Info[i]);
}

DcfOptionData ConvertToDcfOption(const OptionData& o)
{
    DcfOptionData d;
    d.Beep = o.Beep; d.DSP = o.DSP; d.KeyLock = o.KeyLock; d.AutoPowerOff = o.AutoPowerOff; d.TOT = o.TOT;
    d.Language = o.Language; d.StartDspSet = o.StartDspSet; d.Password = o.Password; d.Step = o.Step;
    d.SQL1 = o.SQL1; d.SQL2 = o.SQL2; d.ScanType = o.ScanType; d.MicLevel = o.MicLevel;
    // The family's side keys in their fixed order.
    for (int k = 0; k < 10; ++k) d.SideKeys[k] = static_cast<Integer>(k);
    d.RMV1 = o.RMV1; d.RMV2 = o.RMV2; d.STE_Type = o.STE_Type; d.STE_Freq = o.STE_Freq;
    d.GroupTalkHold = o.GroupTalkHold; d.PersonTalkHold = o.PersonTalkHold; d.PreWave = o.PreWave;
    d.Preamble = o.Preamble; d.Work_FMCH = o.Work_FMCH; d.FM_VFO = o.FM_VFO; d.Work_Zone1 = o.Work_Zone1;
    d.Work_Zone2 = o.Work_Zone2; d.FM_En = o.FM_En; d.Record_En = o.Record_En;
    d.MonType = o.MonType; d.Lightness = o.Lightness; d.AutoBKLightTime = o.AutoBKLightTime; d.Gps = o.Gps;
    d.MsgRing = o.MsgRing; d.FreqDis = o.FreqDis; d.FmMon = o.FmMon; d.MainState = o.MainState;
    d.SubMode = o.SubMode; d.TBST = o.TBST; d.CallRing = o.CallRing; d.TmZone = o.TmZone; d.TalkTips = o.TalkTips;
    d.OverVoice = o.OverVoice;
    d.SqOnVoice = o.SqOnVoice; d.IdleWait = o.IdleWait; d.MissCallFilter = o.MissCallFilter;
    d.Boot_Sound = o.Boot_Sound; d.TalkOverPoint = o.TalkOverPoint; d.MaxVol = o.MaxVol;
    d.Start_Char = o.Start_Char;
    d.Start_Char2 = o.Start_Char2;
    d.Password_Char = o.Password_Char;
    // Fixed values replace these fields: two spaces here, and ContactOutSetEn and AprsTxFreq
    // below.
    d.Reserved_Text = "  ";
    d.DigiStunKillEn = o.DigiStunKillEn; d.RemoteMoniEn = o.RemoteMoniEn; d.GpsReplyEn = o.GpsReplyEn;
    d.PfLongTime = o.PfLongTime; d.VolNoteEn = o.VolNoteEn; d.AutoRepeater = o.AutoRepeater; d.DigiMoni = o.DigiMoni;
    d.DateDisKind = o.DateDisKind;
    d.VfoScanFreq0 = o.VfoScanFreq0; d.VfoScanFreq1 = o.VfoScanFreq1; d.VfoScanFreq2 = o.VfoScanFreq2;
    d.VfoScanFreq3 = o.VfoScanFreq3;
    d.UhfAutoRep = o.UhfAutoRep; d.CurTalkPathHold = o.CurTalkPathHold; d.PriZoneA = o.PriZoneA;
    d.PriZoneB = o.PriZoneB; d.EnSoundEffect = o.EnSoundEffect; d.DigiMoniCc = o.DigiMoniCc;
    d.DigiMoniId = o.DigiMoniId; d.DigiMoniSlot = o.DigiMoniSlot; d.LastCallDis = o.LastCallDis;
    d.GpsTextUsed = o.GpsTextUsed; d.RecordDelay = o.RecordDelay; d.CallModeDisKind = o.CallModeDisKind;
    d.MeasurePeriod = o.MeasurePeriod; d.MenuDisWorkContact = o.MenuDisWorkContact;
    d.ContactOutSetEn = 1;
    d.AprsTxFreq = 445.0;
    d.Scan_Pri_Current = o.Scan_Pri_Current; d.GroupCallS_Ext = o.GroupCallS_Ext;
    d.Contact_Compression = o.Contact_Compression; d.RX_Contact_Compression = o.RX_Contact_Compression;
    // The compression and optimisation flags copied here are overwritten by BuildDcfHeader.
    d.File_Optimization = o.File_Optimization;
    return d;
}

void ConvertToDcfAlarm(const AlarmData& a, DcfAlarmData& d)
{
    // d is reset first; the alarm contact inside it is then filled field by field from the
    // ContactData.
    d = DcfAlarmData{};
    d.AnaKind = a.AnaKind; d.ToneType = a.ToneType; d.Tone_ID = a.Tone_ID; d.Time = a.Time; d.Tx_Time = a.Tx_Time;
    d.Rx_Time = a.Rx_Time; d.AnaChan = a.AnaChan; d.Set = a.Set1; d.Cycle = a.Cycle; d.DigiKind = a.DigiKind;
    d.DigiChan = a.DigiChan; d.Digi_Time = a.Digi_Time; d.Digi_Tx_Time = a.Digi_Tx_Time;
    d.Digi_Rx_Time = a.Digi_Rx_Time; d.Digi_Set = a.Digi_Set; d.Digi_Cycle = a.Digi_Cycle; d.AloneTime = a.AloneTime;
    d.AloneProTime = a.AloneProTime; d.AloneAck = a.AloneAck; d.DigiAlarmRevEn = a.DigiAlarmRevEn;
    const ContactData& c = a.AlarmContact;
    DcfContactData& t = d.AlarmContact;
    t.ID = c.ID; t.Valid = c.Valid; t.Call_Type = c.Call_Type; t.Name = c.Name; t.City = c.City; t.Code = c.Code;
    t.Ring = c.Ring; t.CallSign = c.CallSign; t.Prov = c.Prov; t.Country = c.Country; t.Remarks = c.Remarks;
    t.MyFriend = c.MyFriend;
    d.SMS_Str = a.SMS_Str;
    d.D_Stun_Str = a.D_Stun_Str;
    d.D_Kill_Str = a.D_Kill_Str;
    d.D_Awake_Str = a.D_Awake_Str;
}

void ConvertToDcfOneKey(const OneKeyData& o, DcfOneKeyData& d)
{
    std::copy(std::begin(o.QiuckCall), std::end(o.QiuckCall), d.QiuckCall);
    std::copy(std::begin(o.StatusInformation), std::end(o.StatusInformation), d.StatusInformation);
    // Only the first DcfHotKeyCount one-key entries are copied.
    std::copy(o.OneKeys, o.OneKeys + DcfHotKeyCount, d.OneKeys);
}

DcfAprsData ConvertToDcfAprs(const AprsData& a)
{
    DcfAprsData d;
    d.AprsTxSpace = a.AprsTxSpace; d.AprsFixTime = a.AprsFixTime; d.FixPoinsion = a.FixPoinsion;
    d.LatiDegree = a.LatiDegree; d.LatiMinInt = a.LatiMinInt; d.LatiMinMark = a.LatiMinMark; d.LatiKind = a.LatiKind;
    d.LongtiDegree = a.LongtiDegree; d.LongtiMinInt = a.LongtiMinInt; d.LongtiMinMark = a.LongtiMinMark;
    d.LongtiKind = a.LongtiKind; d.AprsTxPower = a.AprsTxPower;
    std::copy(std::begin(a.DigiUpChan), std::end(a.DigiUpChan), d.DigiUpChan);
    d.DigiUpId = a.DigiUpId;
    d.DigiUpAttr = a.DigiUpAttr;
    // One slot where this radio keeps one per report channel: that of the first.
    d.DigiAprsSlot = a.DigiAprsSlot[0];
    return d;
}

DcfStartData ConvertToDcfStart(const OptionalExData& o)
{
    DcfStartData d;
    d.StartChUse = o.StartChUse; d.StartZone1 = o.StartZone1; d.StartZone2 = o.StartZone2;
    d.StartCurChan1 = o.StartCurChan1; d.StartCurChan2 = o.StartCurChan2; d.LastHeardChanSet = o.LastHeardChanSet;
    return d;
}

void BuildDcfHeader(const RadioSettingsData& rs, int bandMode, bool packedContacts, DcfHeader& h)
{
    h.Model = "KESTRIN";
    h.Band = static_cast<Integer>(bandMode);
    h.Version = "V102";
    ConvertToDcfTone5(rs.Tone5, h.Tone5);
    h.DTMF = rs.DTMF;
    // The reserved bytes of the DTMF and 2-tone blocks, including each tone2inf entry, are written
    // as zeros, not as the codeplug holds them.
    std::fill(std::begin(h.DTMF.Reserved), std::end(h.DTMF.Reserved), Byte(0));
    h.Tone2 = rs.Tone2;
    std::fill(std::begin(h.Tone2.Reserved), std::end(h.Tone2.Reserved), Byte(0));
    for (auto& c : h.Tone2.tone2inf) std::fill(std::begin(c.Reserved), std::end(c.Reserved), Byte(0));
    h.Option = ConvertToDcfOption(rs.Option);
    ConvertToDcfAlarm(rs.Alarm, h.Alarm);
    ConvertToDcfOneKey(rs.OneKey, h.OneKey);
    // The layout the export writes.
    h.Option.Scan_Pri_Current = 1;
    // These flags must describe the layout BuildDcfFile actually writes (packed contacts or not),
    // so they are set after ConvertToDcfOption.
    h.Option.GroupCallS_Ext = 1;
    h.Option.Contact_Compression = packedContacts ? 1 : 0;
    h.Option.RX_Contact_Compression = packedContacts ? 1 : 0;
    h.Option.File_Optimization = 1;
}

DcfExportResult BuildDcfFile(const Codeplug& cur, const BandState& band, bool packedContacts)
{
    DcfExportResult out;
    const RecordSpan<const ContactData> contacts = exportedContacts(cur);
    // Counts the used entries beyond the exported capacity; ExportToDcfFile turns a nonzero count
    // into a warning.
    cur.RX_Contacts.forEachWritten([&](std::size_t i, const ContactData& c) {
        out.contactsLeftOut += i >= contacts.size() && c.Valid > 0;
    });
    // The buffer is reserved for the worst case, so writing seldom reallocates. An allocation
    // failure here is caught below, like one during the writes.
    try {
        // Room for the largest file of this codeplug: every used record written whole.
        out.bytes.reserve(DcfHeaderSize + 400 + UsedCount(cur.ChannelDadas) * PackedSize_DcfChannelData
                          + (UsedCount(cur.Contacts) + UsedCount(contacts)) * (PackedSize_DcfContactData + 4)
                          + UsedCount(cur.Zones) * PackedSize_ZoneData + UsedCount(cur.Scans) * PackedSize_ScanListData
                          + UsedCount(cur.GCall_List) * PackedSize_GCallData + (1 << 20));
        PackedWriter w(out.bytes);
        auto h = std::make_unique<DcfHeader>();
        BuildDcfHeader(cur.RadioSettings, band.BandMode, packedContacts, *h);
        dcfHeader(w, *h, false);

        // The call logs, message boxes and recordings are not written (the import reads
        // none of them), so their counts are 0.
        OptimizeCountTable counts;
        GetOptimizeCount(cur, counts);
        // Slot 6 counts only the exported contacts, not the whole database.
        for (int k : {7, 8, 9, 10, 11, 12, 15}) counts[static_cast<std::size_t>(k)] = 0;
        counts[6] = static_cast<Long>(UsedCount(contacts));
        for (Long c : counts) w(c);

        // The sections are written back to back with no markers, so their order is the file
        // layout; moving one shifts everything after it.
        usedRecords(w, cur.ChannelDadas, ConvertToDcfChannel);
        usedRecords(w, cur.Persons, ConvertToDcfPerson);
        usedRecords(w, cur.Zones, same);
        usedRecords(w, cur.Scans, same);
        usedRecords(w, cur.CBs, same);
        contactList(w, cur.Contacts, packedContacts, "talk group");
        contactList(w, contacts, packedContacts, "contact");
        usedRecords(w, cur.PreSMSs, same);
        usedRecords(w, cur.FMDadas, same);
        usedRecords(w, cur.GCall_List, same);
        for (const auto& e : cur.EMG_Codes) io(w, e);
        for (double f : cur.AutoRepFreqs) w(f);
        for (const auto& t : cur.Tone2_Decodes) io(w, t);
        io(w, cur.ToneTip);
        w(cur.GpsExampleText);

        // Friends by their place among the contact records written: the reader marks
        // them before it moves the records to their entries.
        std::vector<Long> friends;
        // A friend's number is its place among the written contact records, not its entry. For
        // example, with used entries 0, 3 and 7 and entry 7 a friend, 2 is written.
        Long written = 0;
        for (const ContactData& c : contacts)
            if (c.Valid > 0) {
                if (IsFriend(c)) friends.push_back(written);
                ++written;
            }
        w(static_cast<Long>(friends.size()));
        for (Long f : friends) w(f);

        // The limits of band index 1 come before those of band index 0.
        for (double limit : {band.BandRxLow[1], band.BandRxHigh[1], band.BandRxLow[0], band.BandRxHigh[0]}) w(limit);
        const DcfAprsData aprs = ConvertToDcfAprs(cur.Aprs);
        io(w, aprs);
        const DcfStartData start = ConvertToDcfStart(cur.OptionalEx);
        io(w, start);
    } catch (const ExportFailure& e) {
        out.error = e.what();
        // The buffer is cleared on every failure, so a partly built file is never returned and ok
        // stays false.
        out.bytes.clear();
        return out;
    } catch (const std::bad_alloc&) {
        out.error = rdt::OutOfMemoryError;
        out.bytes.clear();
        return out;
    }
    out.ok = true;
    return out;
}

rdt::FileResult ExportToDcfFile(const Workspace& ws, const QString& path, bool packedContacts)
{
    rdt::FileResult r;
    const DcfExportResult d = BuildDcfFile(ws.cur, ws.band, packedContacts);
    // An out-of-memory failure is recognised by its error text and given its own result.
    if (!d.ok && d.error == rdt::OutOfMemoryError) return rdt::FailOutOfMemory();
    if (!d.ok) {
        r.messageKey = rdt::TextValueNotStorable;
        r.detail = QString::fromStdString(d.error);
        return r;
    }
    QSaveFile f(path);
    const auto size = static_cast<qint64>(d.bytes.size());
    // A failed open or a short write cancels the temporary file, so an existing file at path is
    // left untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(d.bytes.data()), size) != size) {
        r.messageKey = rdt::TextFileError;
        r.detail = f.errorString();
        f.cancelWriting();
        return r;
    }
    if (!f.commit()) {
        r.messageKey = rdt::TextFileError;
        r.detail = f.errorString();
        return r;
    }
    r.ok = true;
    r.messageKey = TextExportFileOk;
    // The export still succeeds when contacts beyond the capacity were dropped; the warning tells
    // the user.
    if (d.contactsLeftOut > 0) r.warningKey = TextDcfContactsLeftOut;
    return r;
}

} // namespace velmo::legacy
