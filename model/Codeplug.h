#pragma once
// One codeplug set. The current set and the snapshot are two values of this type.
#include "model/Records.h"
#include "model/SharedSlots.h"
#include <array>
#include <vector>

namespace velmo {

// A list of fixed capacity. The storage lives on the heap (500,000 contacts do not
// fit on a stack) and is copied deeply, like any value.
template <class T, std::size_t N>
class FixedList {
public:
    static constexpr std::size_t capacity = N;
    FixedList() : v_(N) {}
    T& operator[](std::size_t i) { return v_[i]; }
    const T& operator[](std::size_t i) const { return v_[i]; }
    T& at(std::size_t i) { return v_.at(i); }
    const T& at(std::size_t i) const { return v_.at(i); }
    static constexpr std::size_t size() { return N; }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }

private:
    std::vector<T> v_;
};

struct Codeplug {
    FixedList<CHData, ChannelCount> ChannelDadas;
    FixedList<PersonData, PersonCount> Persons;
    FixedList<ZoneData, ZoneCount> Zones;
    FixedList<ScanListData, ScanCount> Scans;
    FixedList<CBData, CBCount> CBs;
    FixedList<ContactData, TalkGroupCount> Contacts;
    // Shared chunk by chunk between the current set and the snapshot.
    FixedSlots<ContactData, RxContactCount> RX_Contacts;
    FixedList<CallLogData, CallLogCount> CallLogs1;
    FixedList<CallLogData, CallLogCount> CallLogs2;
    FixedList<CallLogData, CallLogCount> CallLogs3;
    FixedList<SMSData, SMSCount> SMSBox0;
    FixedList<SMSData, SMSCount> SMSBox1;
    FixedList<SMSData, SMSCount> SMSBox2;
    FixedList<SMSData, SMSCount> PreSMSs;
    FixedList<FMData, FMCount> FMDadas;
    FixedList<AMData, AMCount> AMDadas;
    FixedList<RecordInfoData, RecordCount> RecordInfos;
    FixedList<RecordVoiceData, RecordCount> RecordVoices;
    FixedList<GCallData, GCallCount> GCall_List;
    FixedList<EMG_CodeData, EmgCodeCount> EMG_Codes;
    FixedList<double, AutoRepFreqCount> AutoRepFreqs;
    FixedList<Tone2_DecodeData, Tone2DecodeCount> Tone2_Decodes;
    FixedList<WanderCHData, WanderCHCount> Wander_CHs;
    FixedList<RomaZoneData, RomaZoneCount> RomaZones;
    FixedList<EMG_Code32Data, AesKeyCount> EMG_Code32s;

    RadioSettingsData RadioSettings;
    ToneTipData ToneTip;
    FixedText<32> GpsExampleText;
    AprsData Aprs;
    OptionalExData OptionalEx;
    TalkAliasData TalkAlias;
};

// An auto-repeater offset below 0.001 MHz counts as empty.
inline bool IsAutoRepFreqUsed(double f) { return f >= 0.001; }

} // namespace velmo
