/*
 * Describes each table of the phone-app database as a Table of Columns, each column pairing a name
 * and type text with a captureless binder that puts one value of a record into a Statement. Each
 * accessor builds its Table once as a function-local static and returns a reference to it; those
 * taking an index or name choose among a static array of tables with one shared layout. The
 * export's Inserter and createText read these descriptions, and CodeplugSchema lists the CREATE
 * texts in the order the export runs them, machine and locale last.
 */
#include "appdb/AppDbTables.h"

namespace velmo::appdb {

// A column that takes the record field of its own name, and one that takes any value.
#define C(field, type) Column<Rec>{#field, type, [](Statement& s, int i, const Rec& r) { put(s, i, r.field); }}
// C names the column by the stringized field and binds r.field; CX takes any name and any
// expression over r, so a column can read a nested field, a pointer or the record itself. Both
// need the alias Rec that each accessor declares before using them.
#define CX(name, type, expr) Column<Rec>{name, type, [](Statement& s, int i, const Rec& r) { put(s, i, expr); }}

namespace {
// A column that the INSERT text names otherwise than the table does.
template <class Rec> Column<Rec> insertedAs(Column<Rec> c, const char* insertName)
{
    // Only the INSERT text uses insertName; the CREATE keeps the column's own name, so
    // APRS_Information creates LatiMinInt but inserts into LatiMinint.
    c.insertName = insertName;
    return c;
}
} // namespace

// Only ZonesTable and EmgCodesTable pass an insert name or order; here, as in the other tables,
// the list order is the column order and each field is bound under its own name.
const Table<CHData>& ChannelDataTable()
{
    using Rec = CHData;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid; insertRows writes only channels whose Valid is above 0.
    static const Table<Rec> t{"ChannelData",
        {C(ID, "int"), C(Valid, "int"), C(RX_Fre, "Double"), C(Dup, "Integer"), C(Offset_Fre, "Double"),
         C(Type, "Integer"), C(Power, "Integer"), C(WN, "Integer"), C(Invert, "Integer"), C(OVIE, "Integer"),
         C(OacsuSet, "Integer"), C(TalkAround, "Integer"), C(Dec_Type, "Integer"), C(Dec_CTCSS, "Integer"),
         C(Dec_DCS, "Integer"), C(Enc_Type, "Integer"), C(Enc_CTCSS, "integer"), C(Enc_DCS, "Integer"),
         C(Define_CTCSS, "Integer"), C(Call_ID, "Long"), C(Own_ID, "Integer"), C(Ptt_ID, "Integer"),
         C(RepLock, "Integer"), C(SQLCON, "Integer"), C(ScanList, "Integer"), C(GroupID, "Integer"),
         C(RPGA, "Integer"), C(RPGRCODE_2T, "Integer"), C(RPGRCODE_5T, "Integer"), C(DTMFCode, "Integer"),
         C(CC, "Integer"), C(Slot, "Integer"), C(TDMA, "Integer"), C(TRUNK, "Integer"), C(BS_Mode, "Integer"),
         C(EMG_Key, "Integer"), C(Alone, "Integer"), C(Reserved_EMG_Code, "Integer"), C(EMG_Kind, "Integer"),
         C(Name, "varchar(16)"), C(Call_ID_Index, "Long"), C(GroupID_Index, "Integer"),
         C(R2ToneDecGroup, "Integer"), C(link_measure, "integer"), C(simplex, "integer"),
         C(AprsUpKind, "integer"), C(AprsUpDate, "integer"), C(DigiAprsUpDate, "integer"),
         C(DigiAprsUpNum, "integer"), C(Offset_Fre_Ex, "Integer"), C(CurRoamZone, "integer"),
         C(Response, "integer"), C(DisturE, "integer"), C(DisturFreq, "integer"), C(dup_call, "integer"),
         C(closure, "integer"), C(tx_int, "integer"), C(roam_forbid, "integer"), C(NormalEmgCode, "integer"),
         C(mul_emg, "integer"), C(random_emg, "integer"), C(set_tdma_item_en, "integer"), C(msg_rec, "integer")}};
    return t;
}

// The third argument, nullptr, keeps the table's own name for the INSERT; the fourth gives the
// INSERT's column order as indexes into the list, so {0, 1, 2, 3, 5, 4} lists ID, Valid,
// CurWorkCH, CurWorkCH_Sub, ZoneName, CH_Count.
const Table<ZoneData>& ZonesTable()
{
    using Rec = ZoneData;
    // The INSERT names the zone's name before its count.
    static const Table<Rec> t{"zones",
        {C(ID, "Integer"), C(Valid, "Integer"), C(CurWorkCH, "Integer"), C(CurWorkCH_Sub, "Integer"),
         C(CH_Count, "Integer"), C(ZoneName, "varchar(16)")},
        nullptr, {0, 1, 2, 3, 5, 4}};
    return t;
}

const Table<Pair>& ZonessTable()
{
    using Rec = Pair;
    // Pair's a holds the zone ID and b one CH_Index entry, as insertRows fills it.
    static const Table<Rec> t{"zoness", {CX("zoneId", "integer", r.a), CX("CH_Index", "Integer", r.b)}};
    return t;
}

const Table<OptionRow>& OptionTable()
{
    using Rec = OptionRow;
// O reads a field through r.o, the option data the row points to, and OI is O with int type text;
// the last column reads r.gps, so the options and the GPS example text share one row.
#define O(field, type) CX(#field, type, r.o->field)
#define OI(field) O(field, "int")
    static const Table<Rec> t{"option",
        {OI(Beep), OI(DSP), OI(KeyLock), OI(AutoPowerOff), OI(TOT), OI(Language), OI(StartDspSet), OI(Password),
         OI(Step), OI(SQL1), OI(SQL2), OI(ScanType), OI(MicLevel), OI(RMV1), OI(RMV2), OI(STE_Type),
         OI(STE_Freq), OI(GroupTalkHold), OI(PersonTalkHold), OI(PreWave), OI(Preamble), OI(Work_FMCH),
         OI(FM_VFO), OI(Work_Zone1), OI(Work_Zone2), OI(FM_En), OI(Record_En), OI(MonType), OI(Lightness),
         OI(AutoBKLightTime), OI(Gps), OI(MsgRing), OI(FreqDis), OI(FmMon), OI(MainState), OI(SubMode),
         OI(TBST), OI(CallRing), OI(TmZone), OI(TalkTips), OI(OverVoice), OI(SqOnVoice), OI(IdleWait),
         OI(MissCallFilter), OI(Boot_Sound), OI(TalkOverPoint), OI(MaxVol), OI(DigiStunKillEn),
         OI(RemoteMoniEn), OI(GpsReplyEn), OI(PfLongTime), OI(VolNoteEn), OI(AutoRepeater), OI(DigiMoni),
         OI(DigiMoniCc), OI(DigiMoniId), OI(DigiMoniSlot), OI(LastCallDis), OI(AnaHoldTime), OI(DateDisKind),
         OI(GpsTextUsed), OI(EnSoundEffect), O(VfoScanFreq0, "double"), O(VfoScanFreq1, "double"),
         O(VfoScanFreq2, "double"), O(VfoScanFreq3, "double"), OI(UhfAutoRep), OI(VhfAutoRep),
         OI(CurTalkPathHold), OI(PriZoneA), OI(PriZoneB), OI(RecordDelay), OI(CallModeDisKind),
         OI(BlueToothOn), OI(MicInBlueTooth), OI(SpkInBlueTooth), OI(WtRecordNote), OI(MeasurePeriod),
         OI(BhtMicGain), OI(BhtSpkGain), OI(ChanNumDisKind), OI(MenuDisWorkContact), OI(WanderPerod),
         OI(Ext_Opt1), OI(WanderEffectWait), OI(Ext_Opt2), O(Start_Char, "varchar(14)"),
         O(Start_Char2, "varchar(14)"), O(Password_Char, "varchar(8)"), OI(Scan_Pri_Current),
         OI(GroupCallS_Ext), OI(Contact_Compression), OI(RX_Contact_Compression), OI(File_Optimization),
         CX("GpsExampleText", "varchar(100)", *r.gps)}};
#undef OI
#undef O
    return t;
}

const Table<Pair>& OptionKeyTable()
{
    using Rec = Pair;
    // One column, pf, from a; the b that insertValues sets to 0 is never bound.
    static const Table<Rec> t{"option_key", {CX("pf", "integer", r.a)}};
    return t;
}

const Table<OptionalExData>& OptionalExTable()
{
    using Rec = OptionalExData;
#define I(field) C(field, "int")
    static const Table<Rec> t{"Optional_Ex",
        {C(AutoRepFreq0, "double"), C(AutoRepFreq1, "double"), C(AutoRepFreq2, "double"), C(AutoRepFreq3, "double"),
         I(AutoRepeaterB), I(BookOwnId), I(StartChUse), I(StartZone1), I(StartZone2), I(StartCurChan1),
         I(StartCurChan2), I(CurRoamZone), I(BsModeCheck), I(TimeBsCheck), I(BsCheckTimes), I(FixRomanStartOp),
         I(TxDimWait), I(DiviDisEn), I(LastHeardChanSet), I(ChanNameColour), I(OutRepNote), I(RxDimWait),
         I(TimeRoamOn), I(OutNoteTimes), I(TimeTotForbid), I(VOX), I(VoxDelay), I(BhtHoldTime), I(HandSpkPath),
         I(CallSignRedDis), I(DisUnitSet), I(BhtPttHold), I(PttSleepTime), I(FanCtrl), I(CurWxChan), I(GpsMode),
         I(DialGroupHold), I(DialPrivateHold), I(KeyPushS), I(KeyPushL), I(ChanNameColourB),
         I(WorkCharDisColour), I(DigiEmgKind), C(comVersion, ""), I(bkpic), I(TotPreEn), I(BhtHoldDelay),
         I(SteTime)}};
#undef I
    return t;
}

const Table<ToneTipStep>& ToneTipTable(int group)
{
    using Rec = ToneTipStep;
    // Each table made here binds the step's Duration field to the Time column.
    auto make = [](const char* name) {
        return Table<Rec>{name, {C(Freq, "integer"), CX("Time", "int", r.Duration)}};
    };
    // group picks ToneTip_S, ToneTip_E or ToneTip_O; only indexes 0 to 2 exist, the three groups
    // insertRows fills.
    static const Table<Rec> t[3] = {make("ToneTip_S"), make("ToneTip_E"), make("ToneTip_O")};
    return t[group];
}

const Table<TalkAliasData>& TalkAliasTable()
{
    using Rec = TalkAliasData;
    static const Table<Rec> t{"Talk_Alias",
        {C(SctTxTalkAliasEn, "int"), C(SctTxTalkAliasKind, "int"), C(ExTxTalkAliasName, "varchar(27)"),
         C(SctRxTalkAliasDis, "int"), C(SctTalkAliasForm, "int"), C(WxAlarm, "int"), C(RepMode, "int"),
         C(KeyVoice, "int"), C(SpkMode, "int"), C(GpsAntMode, "int")}};
    return t;
}

const Table<AprsData>& AprsTable()
{
    using Rec = AprsData;
    // LatiMinInt and LongtiMinInt go through insertedAs, so the INSERT names them with a lowercase
    // final part.
    static const Table<Rec> t{"APRS_Information",
        {C(AprsUpDate, "int"), C(AprsTxFreq, "double"), C(AprsTxDelay, "int"), C(AprsTxCdt, "int"),
         C(AprsCtc, "int"), C(AprsDcs, "int"), C(AprsTxSpace, "int"), C(AprsFixTime, "int"), C(AprsBeep, "int"),
         C(FixPoinsion, "int"), C(LatiDegree, "int"), insertedAs(C(LatiMinInt, "int"), "LatiMinint"),
         C(LatiMinMark, "int"), C(LatiKind, "int"), C(LongtiDegree, "int"),
         insertedAs(C(LongtiMinInt, "int"), "LongtiMinint"), C(LongtiMinMark, "int"), C(LongtiKind, "int"),
         C(DestAdd, "varcahr(6)"), C(DestId, "int"), C(SourceAdd, "varcahr(6)"), C(SourceId, "int"),
         C(GateAdd, "varchar(20)"), C(GpsTable, "varchar(1)"), C(GpsIcon, "varchar(1)"),
         C(AprsTxText, "varchar(60)"), C(AprsTxPower, "int"), C(AprsPrewave, "int"), C(AprsUpKind, "int"),
         C(DigiAprsUpDate, "int"), C(DigiUpNum, "int"), C(DigiUpId, "long"), C(DigiUpAttr, "int"),
         C(AprsRoamSet, "int"), C(AprsBsEnWait, "int")}};
    return t;
}

const Table<Pair>& AprsListTable(int list)
{
    using Rec = Pair;
    // list 0 to 3 picks the table for DigiAprsSlot, DigiUpChan, DigiUpId1 or DigiUpAttr1; each
    // binds only a, one value per row.
    static const Table<Rec> t[4] = {
        {"APRS_Information_DigiAprsSlot", {CX("DigiAprsSlot", "int", r.a)}},
        {"APRS_Information_DigiUpChan", {CX("DigiUpChan", "int", r.a)}},
        {"APRS_Information_DigiUpId1", {CX("DigiUpId1", "int", r.a)}},
        {"APRS_Information_DigiUpAttr1", {CX("DigiUpAttr1", "int", r.a)}},
    };
    return t[list];
}

const Table<ScanListData>& ScanListTable()
{
    using Rec = ScanListData;
    // ScanList and ScanList_ScanSetting both take a ScanListData, so one scan list record gives a
    // row in each.
    static const Table<Rec> t{"ScanList",
        {C(ID, "int"), C(Valid, "int"), C(Name, "varcahr(50)"), C(Reserved_Name, "varchar(1)")}};
    return t;
}

const Table<ScanListData>& ScanSettingTable()
{
    using Rec = ScanListData;
#define S(field) CX(#field, "int", r.ScanSet.field)
    // S binds a field of the record's ScanSet, and the first column keys the setting row by the
    // scan list's ID.
    static const Table<Rec> t{"ScanList_ScanSetting",
        {CX("ScanList_id", "int", r.ID), S(Scn_Mode), S(Scn_PriorityCh), S(Scn_PriorityCH1), S(Scn_PriorityCH2),
         S(Scn_RevertCh), S(Scn_LookBackTimeA), S(Scn_LookBackTimeB), S(Scn_DropoutDelay), S(Scn_DwellTime)}};
#undef S
    return t;
}

namespace {
// Makes a two-column table binding a and b; the columns start with empty names and types and are
// then given the names and type texts passed in.
Table<Pair> pairTable(const char* name, const char* a, const char* typeA, const char* b, const char* typeB)
{
    using Rec = Pair;
    Table<Rec> t{name, {CX("", "", r.a), CX("", "", r.b)}};
    t.cols[0].name = a;
    t.cols[0].type = typeA;
    t.cols[1].name = b;
    t.cols[1].type = typeB;
    return t;
}
} // namespace

const Table<Pair>& ScanChannelList2Table()
{
    // a is the scan list ID and b its CH_Count, one row per scan list.
    static const Table<Pair> t = pairTable("ScanList_ChannelList2", "ScanList_id", "int", "CH_Count", "int");
    return t;
}

const Table<Pair>& ScanZoneIndexTable()
{
    // One row per Zone_Index entry of a scan list, keyed by its ID.
    static const Table<Pair> t = pairTable("ScanList_ChannelList2_Zone_Index", "ScanList_id", "int", "Zone_Index", "int");
    return t;
}

const Table<Pair>& ScanCHIndexTable()
{
    // One row per CH_Index entry of a scan list, keyed by its ID.
    static const Table<Pair> t = pairTable("ScanList_ChannelList2_CH_Index", "ScanList_id", "int", "CH_Index", "int");
    return t;
}

const Table<FMData>& FmdataTable()
{
    using Rec = FMData;
    static const Table<Rec> t{"Fmdata", {C(ID, "int"), C(Valid, "int"), C(Scan, "int"), C(RxFre, "double")}};
    return t;
}

const Table<ContactData>& ContactTable(const char* name)
{
    using Rec = ContactData;
    auto make = [](const char* n) {
        return Table<Rec>{n,
            {C(ID, "int"), C(Valid, "int"), C(Call_Type, "int"), C(Name, "varchar(16)"),
             C(Reserved_Name, "varchar(2)"), C(City, "varchar(15)"), C(Reserved_City, "varchar(1)"), C(Code, "int"),
             C(Ring, "int"), C(CallSign, "varchar(8)"), C(Reserved_CallSign, "varchar(1)"), C(Prov, "varchar(16)"),
             C(Reserved_Prov, "varchar(1)"), C(Country, "varchar(16)"), C(Reserved_Country, "varchar(1)"),
             C(Remarks, "varchar(16)"), C(Reserved_Remarks, "varchar(1)"), C(MyFriend, "int")}};
    };
    static const Table<Rec> t[3] = {make("Contacts"), make("alert_Information_contact"), make("DigitContacts")};
    const QLatin1String n(name);
    // Contacts and DigitContacts pick their own tables; any other name, not only
    // alert_Information_contact, gives alert_Information_contact.
    return n == QLatin1String("Contacts") ? t[0] : n == QLatin1String("DigitContacts") ? t[2] : t[1];
}

const Table<GCallData>& GroupListTable(bool second)
{
    using Rec = GCallData;
    auto make = [](const char* n) {
        return Table<Rec>{n, {C(ID, "int"), C(Valid, "int"), C(G_Name, "varchar(35)"), C(G_Count, "int")}};
    };
    // second false gives GCall_List, true GroupCallS_64, with the same columns; insertRows fills
    // the second from the compacted copies.
    static const Table<Rec> t[2] = {make("GCall_List"), make("GroupCallS_64")};
    return t[second ? 1 : 0];
}

const Table<Pair>& GroupMemberTable(bool second)
{
    // The member tables for the two group list tables, in the same false/true order; id is the
    // list's ID and G_Call one member slot.
    static const Table<Pair> t[2] = {pairTable("GCall_List_G_Call", "id", "int", "G_Call", "int"),
                                     pairTable("GroupCallS_64_list", "id", "int", "G_Call", "int")};
    return t[second ? 1 : 0];
}

const Table<Pair>& OrderCodeTable()
{
    // a is the widened order code key and b its index, as insertRows writes them.
    static const Table<Pair> t = pairTable("Order_Code", "Order_Code", "int", "Order_Code_Index", "int");
    return t;
}

const Table<WanderCHData>& WanderChannelTable()
{
    using Rec = WanderCHData;
    static const Table<Rec> t{"Wander_Channel",
        {C(Valid, "int"), C(RX_Freq, "Double"), C(TX_Freq, "Double"), C(CC, "int"), C(Slot, "int"),
         C(WCName, "varchar(50)")}};
    return t;
}

const Table<RomaZoneData>& RomaZonesTable()
{
    using Rec = RomaZoneData;
    // One row per roaming zone; its channel entries go into Cur_RomaZonesList.
    static const Table<Rec> t{"Cur_RomaZones",
        {C(ID, "int"), C(Valid, "int"), C(Name, "varchar(50)"), C(RomaCH_Count, "int")}};
    return t;
}

const Table<Pair>& RomaZonesListTable()
{
    // ID is the roaming zone's ID and RomaCH_Index one entry of its list.
    static const Table<Pair> t = pairTable("Cur_RomaZonesList", "ID", "int", "RomaCH_Index", "int");
    return t;
}

const Table<EMG_Code32Data>& AesKeyTable()
{
    using Rec = EMG_Code32Data;
    // One row per EMG_Code32s record; insertRows writes the codeplug's whole list.
    static const Table<Rec> t{"EMG_Code32s", {C(key_id, "int"), C(EMG_Key, "varchar(64)"), C(aes_key_num, "int")}};
    return t;
}

// The CREATE names emg_codes with Code_N then Code_E; the INSERT goes into EMG_Codes and, by the
// order {1, 0}, names code_e before code_n.
const Table<EMG_CodeData>& EmgCodesTable()
{
    using Rec = EMG_CodeData;
    // The INSERT names the table in another case and the columns the other way round.
    static const Table<Rec> t{"emg_codes",
        {insertedAs(C(Code_N, "int"), "code_n"), insertedAs(C(Code_E, "int"), "code_e")}, "EMG_Codes", {1, 0}};
    return t;
}

const Table<QuickCallEntry>& QuickCallTable()
{
    using Rec = QuickCallEntry;
    static const Table<Rec> t{"QiuckCall", {C(Kind, "int"), C(Call_ID, "int")}};
    return t;
}

const Table<StatusInfoEntry>& StatusInformationTable()
{
    using Rec = StatusInfoEntry;
    // ID is inserted as id, differing only in letter case from the CREATE's column name.
    static const Table<Rec> t{"StatusInformation",
        {C(Valid, "int"), insertedAs(C(ID, "int"), "id"),
         C(Content, "varchar(50)")}};
    return t;
}

const Table<OneKeyEntry>& OneKeysTable()
{
    using Rec = OneKeyEntry;
    static const Table<Rec> t{"OneKeys",
        {C(Kind, "int"), C(MenuType, "int"), C(CallAttr, "int"), C(CallList, "int"), C(CallKind, "int"),
         C(Content_ID, "int"), C(Call_ID_Index, "int"), C(Content_Index, "int")}};
    return t;
}

const Table<PersonData>& SelfCodeDataTable()
{
    using Rec = PersonData;
    static const Table<Rec> t{"SelfCodeData",
        {C(ID, "int"), C(Valid, "int"), C(Code, "int"), C(CC, "int"), C(Name, "varchar(30)"),
         C(Reserved_Name, "varchar(1)")}};
    return t;
}

const Table<SMSData>& SMSDataTable()
{
    using Rec = SMSData;
    static const Table<Rec> t{"SMSData",
        {C(ID, "int"), C(Valid, "int"), C(Type, "int"), C(Readed, "int"), C(NextIndex, "int"), C(NoteAdd, "int"),
         C(Seq, "int"), C(SectorNum, "int"), C(Duration, "int"), C(Size, "Double"), C(Attr, "int"), C(Code, "int"),
         C(Context, "varchar(200)")}};
    return t;
}

const Table<CBData>& CommunicationUnitTable()
{
    using Rec = CBData;
    static const Table<Rec> t{"CommunicationUnit",
        {C(ID, "int"), C(Valid, "int"), C(CallID, "varchar(14)"), C(Num, "int"), C(CBName, "varchar(15)"),
         C(Reserved_Name, "varchar(1)")}};
    return t;
}

const Table<Tone2Data>& Tone2DataTable()
{
    using Rec = Tone2Data;
    // One row from the radio settings' Tone2 data; its tone2inf list goes into Tone2InfTable and
    // the codeplug's decode list into Tone2DecodeTable.
    static const Table<Rec> t{"Tone2Data",
        {C(Decode_FirstTone, "Double"), C(Decode_SecondTone, "Double"), C(Decode_ACK, "int"), C(Tone1, "int"),
         C(Tone2, "int"), C(LongTone, "int"), C(Interval, "int"), C(ResetTime, "int"), C(Beep, "int"),
         C(DecodeType, "int")}};
    return t;
}

const Table<Tone2Code>& Tone2InfTable()
{
    using Rec = Tone2Code;
    static const Table<Rec> t{"tone2inf",
        {C(ID, "int"), C(Valid, "int"), C(FirstTone, "Double"), C(SecondTone, "Double"), C(ToneShow, "varchar(8)")}};
    return t;
}

const Table<Tone2_DecodeData>& Tone2DecodeTable()
{
    using Rec = Tone2_DecodeData;
    static const Table<Rec> t{"Tone2_Decode",
        {C(ID, "int"), C(Valid, "int"), C(FirstTone, "double"), C(SecondTone, "Double"), C(Decode_ACK, "int"),
         C(ToneShow, "varchar(16)")}};
    return t;
}

const Table<Tone5Data>& Tone5DataTable()
{
    using Rec = Tone5Data;
    static const Table<Rec> t{"Tone5Data",
        {C(Ptt_ID, "int"), C(UncodeAck, "int"), C(UncodeToneSet, "int"), C(UncodeToneCount, "int"),
         C(UncodeToneLong, "int"), C(UncodeTones_Reserved, "varchar(6)"), C(EncodeDelay, "int"), C(EndTM, "int"),
         C(LockOutTM, "int"), C(UncodeResetTime, "int"), C(FirstDelay, "int"), C(Beep, "int"),
         C(ANI_InterChar, "int"), C(StopTimeCode, "int"), C(StopTime, "int"), C(DecodeTime, "int"),
         C(FirstDelayAfterStop, "int"), C(UncodeTones2, "varchar(7)")}};
    return t;
}

const Table<Tone5InfoCode>& Tone5Infomation2Table()
{
    using Rec = Tone5InfoCode;
    static const Table<Rec> t{"Tone5Infomation2",
        {C(CodeType, "int"), C(UncodeAck, "int"), C(ToneCount, "int"), C(Tones, "varchar(13)"),
         C(ToneShow, "varchar(16)")}};
    return t;
}

const Table<Tone5Code>& Tone5CodeTable(int which)
{
    using Rec = Tone5Code;
    auto make = [](const char* n) {
        return Table<Rec>{n,
            {C(ID, "int"), C(Valid, "int"), C(CodeType, "int"), C(ToneSet, "int"), C(ToneCount, "int"),
             C(ToneLong, "int"), C(Tones, "varchar(40)"), C(ToneShow, "varchar(8)")}};
    };
    // which 0 to 2 picks Tone5InfoStart, Tone5InfoEnd or Tone5Info; insertRows writes one row into
    // each of the first two and the whole Tone5Info list into the third.
    static const Table<Rec> t[3] = {make("Tone5InfoStart"), make("Tone5InfoEnd"), make("Tone5Info")};
    return t[which];
}

const Table<Pair>& CurTone5DefineTSTable()
{
    using Rec = Pair;
    // One code column from a; insertRows writes 16 CurTone5DefineTS values.
    static const Table<Rec> t{"CurTone5DefineTS", {CX("code", "int", r.a)}};
    return t;
}

const Table<DTMFData>& DTMFDataTable()
{
    using Rec = DTMFData;
    static const Table<Rec> t{"DTMFData",
        {C(InterCode, "int"), C(GroupCode, "int"), C(UncodeAck, "int"), C(DTMF_TM, "int"), C(EncodeDelay, "int"),
         C(DTMF_DECTM, "int"), C(DTMFID, "varchar(3)"), C(DTMF_Beep, "int"), C(DTMF_ENDTM, "int"),
         C(DTMF_LOCKOUTTM, "int"), C(DTMFSpeed, "int"), C(PTTID, "int"), C(D_Code, "int")}};
    return t;
}

const Table<DTMFEncCode>& DTMFCodeTable(int which)
{
    using Rec = DTMFEncCode;
    auto make = [](const char* n) { return Table<Rec>{n, {C(Code, "varchar(16)"), C(Length, "int")}}; };
    // which 0 to 4 picks DTMFEncInfo, DTMFEncStart, DTMFEncEnd, DTMFKill or DTMFStun; insertRows
    // writes a list only into DTMFEncInfo and one row into each of the others.
    static const Table<Rec> t[5] = {make("DTMFEncInfo"), make("DTMFEncStart"), make("DTMFEncEnd"), make("DTMFKill"),
                                    make("DTMFStun")};
    return t[which];
}

const Table<AlarmData>& AlertInformationTable()
{
    using Rec = AlarmData;
#define I(field) C(field, "int")
    // One row of alarm settings with its four texts; the alarm's contact goes into
    // alert_Information_contact instead.
    static const Table<Rec> t{"alert_Information",
        {I(AnaKind), I(ToneType), I(Tone_ID), I(Time), I(Tx_Time), I(Rx_Time), I(AnaChan), I(Set1), I(Cycle),
         I(DigiKind), I(DigiChan), I(Digi_Time), I(Digi_Tx_Time), I(Digi_Rx_Time), I(Digi_Set), I(Digi_Cycle),
         I(AloneTime), I(AloneProTime), I(AloneAck), I(DigiAlarmRevEn), C(SMS_Str, "varchar(250)"),
         C(D_Stun_Str, "varchar(250)"), C(D_Kill_Str, "varchar(250)"), C(D_Awake_Str, "varchar(250)")}};
#undef I
    return t;
}

const Table<MachineRow>& MachineTable()
{
    using Rec = MachineRow;
    // createMetadata writes one row: the band mode as id and a fixed type text.
    static const Table<Rec> t{"machine", {C(id, "int"), C(type, "varchar(50)")}};
    return t;
}

const Table<QString>& AndroidMetadataTable()
{
    using Rec = QString;
    // The record is the locale string itself, bound whole to the locale column.
    static const Table<Rec> t{"android_metadata", {CX("locale", "text", r)}};
    return t;
}

#undef CX
#undef C

// Lists the CREATE text of each table in the order insertRows fills them, with the machine and
// android_metadata texts last. createCodeplugTables runs all but the last two and makes those
// through createMetadata, so any new table must go before them.
QStringList CodeplugSchema()
{
    QStringList s;
    s << ChannelDataTable().createText() << ZonesTable().createText() << ZonessTable().createText()
      << OptionTable().createText() << OptionKeyTable().createText() << OptionalExTable().createText();
    for (int g = 0; g < 3; ++g) s << ToneTipTable(g).createText();
    s << TalkAliasTable().createText() << AprsTable().createText();
    for (int l = 0; l < 4; ++l) s << AprsListTable(l).createText();
    s << ScanListTable().createText() << ScanSettingTable().createText() << ScanChannelList2Table().createText()
      << ScanZoneIndexTable().createText() << ScanCHIndexTable().createText() << FmdataTable().createText()
      << ContactTable("Contacts").createText() << GroupListTable(false).createText()
      << GroupMemberTable(false).createText() << OrderCodeTable().createText() << WanderChannelTable().createText()
      << RomaZonesTable().createText() << RomaZonesListTable().createText() << AesKeyTable().createText()
      << EmgCodesTable().createText() << QuickCallTable().createText() << StatusInformationTable().createText()
      << OneKeysTable().createText() << SelfCodeDataTable().createText() << SMSDataTable().createText()
      << GroupListTable(true).createText() << GroupMemberTable(true).createText()
      << CommunicationUnitTable().createText() << Tone2DataTable().createText() << Tone2InfTable().createText()
      << Tone2DecodeTable().createText() << Tone5DataTable().createText() << Tone5Infomation2Table().createText();
    for (int w = 0; w < 3; ++w) s << Tone5CodeTable(w).createText();
    s << CurTone5DefineTSTable().createText() << DTMFDataTable().createText();
    for (int w = 0; w < 5; ++w) s << DTMFCodeTable(w).createText();
    // The alarm contact table reuses the contact layout under its own name.
    s << AlertInformationTable().createText() << ContactTable("alert_Information_contact").createText()
      << MachineTable().createText() << AndroidMetadataTable().createText();
    return s;
}

} // namespace velmo::appdb
