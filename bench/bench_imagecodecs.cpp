// Encoding and decoding the radio image of a full codeplug (every list filled, 500,000
// named contacts), and the compaction with its key sort.
#include "link/ImageCodecs.h"
#include "tests/support/FullCodeplug.h"
#include <benchmark/benchmark.h>

using namespace velmo;

namespace {

// Builds one full codeplug with the fixture and times encoding, decoding and contact compaction on
// it. The codeplug is a function-local static, so it is built once on first call and every
// benchmark shares it. encodeEverything runs PrepareCodeplugForImage first and then each
// SetCommDataBy* encoder into a MemoryImage, reporting every marked range to an ImageMarks;
// CountingMarks only counts those calls. The decode benchmark encodes once outside its loop and
// then runs every Get*FromCommData decoder per iteration. The compaction benchmark starts each run
// from contact lists with every second entry freed.
Codeplug& fullCodeplug()
{
    static auto cp = fixtures::makeFullCodeplug(RxContactCount);
    return *cp;
}

// Uses one default ImageChoice for both PrepareCodeplugForImage and SetCommDataByContact.
// Preparation runs before any encoder sees the codeplug, and the option encoder gets true as its
// flag.
void encodeEverything(Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    const ImageChoice choice;
    PrepareCodeplugForImage(cp, choice);
    SetCommDataByPerson(cp, img, marks);
    SetCommDataByZone(cp, img, marks);
    SetCommDataByCB(cp, img, marks);
    SetCommDataByPreSMS(cp, img, marks);
    SetCommDataByFM(cp, img, marks);
    SetCommDataByAM(cp, img, marks);
    SetCommDataByOption(cp, img, marks, true);
    SetCommDataBy5Tone(cp, img, marks);
    SetCommDataBy2Tone(cp, img, marks);
    SetCommDataByDTMF(cp, img, marks);
    SetCommDataByScan(cp, img, marks);
    SetCommDataByAlarm(cp, img, marks);
    SetCommDataByOneKey(cp, img, marks);
    SetCommDataByGCall(cp, img, marks);
    SetCommDataByEMG_Code32(cp, img, marks);
    SetCommDataByAutoRepFreqs(cp, img, marks);
    SetCommDataByEMG_Code(cp, img, marks);
    SetCommDataByContact(cp, img, marks, choice);
}

// Counts marks the way a block plan would receive them, without storing them.
class CountingMarks : public ImageMarks {
public:
    // Both mark and markContact bump the same counter and discard the address and length, so
    // memory use does not grow with the number of contacts.
    std::size_t n = 0;
    void mark(std::uint32_t, std::uint32_t) override { ++n; }
    void markContact(std::uint32_t, std::uint32_t) override { ++n; }
};

void BM_EncodeFullCodeplug(benchmark::State& state)
{
    Codeplug& cp = fullCodeplug();
    for (auto _ : state) {
        // A fresh MemoryImage is allocated and freed with timing paused, so only the encoders are
        // measured and each run starts from an empty image.
        state.PauseTiming();
        auto img = std::make_unique<MemoryImage>();
        state.ResumeTiming();
        CountingMarks marks;
        encodeEverything(cp, *img, marks);
        benchmark::DoNotOptimize(marks.n);
        state.PauseTiming();
        img.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EncodeFullCodeplug)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecodeFullCodeplug(benchmark::State& state)
{
    Codeplug& cp = fullCodeplug();
    MemoryImage img;
    CountingMarks marks;
    // Encoding happens once, outside the loop; every iteration decodes this same image.
    encodeEverything(cp, img, marks);
    // Every iteration decodes into this same codeplug without clearing it first.
    auto out = std::make_unique<Codeplug>();
    const ImageChoice choice;
    for (auto _ : state) {
        GetPersonFromCommData(img, *out);
        GetZoneFromCommData(img, *out);
        GetCBFromCommData(img, *out);
        GetOneKeyFromCommData(img, *out);
        GetGCallFromCommData(img, *out);
        GetContactFromCommData(img, *out, choice);
        GetPreSMSFromCommData(img, *out);
        GetFMFromCommData(img, *out);
        GetAMFromCommData(img, *out);
        GetOptionFromCommData(img, *out, true);
        Get5ToneFromCommData(img, *out);
        Get2ToneFromCommData(img, *out);
        GetDTMFFromCommData(img, *out);
        GetScanFromCommData(img, *out);
        GetAlarmFromCommData(img, *out);
        GetEMG_Code32FromCommData(img, *out);
        GetAutoRepFreqsFromCommData(img, *out);
        GetEMG_CodeFromCommData(img, *out);
        // Touching the last contact's Valid keeps the decoded results from being optimised away.
        benchmark::DoNotOptimize(out->RX_Contacts[RxContactCount - 1].Valid);
    }
}
BENCHMARK(BM_DecodeFullCodeplug)->Unit(benchmark::kMillisecond)->Iterations(5);

// Compaction of talk groups and contacts with every second entry free, then the contact
// encoder (its key sort and duplicate drop) on the result.
void BM_CompactAndSortKeys(benchmark::State& state)
{
    auto src = fixtures::makeFullCodeplug(RxContactCount);
    // Clearing even indexes leaves used entries only at odd indexes 1, 3, 5 and so on, with a free
    // slot before each.
    for (std::size_t i = 0; i < RxContactCount; i += 2) src->RX_Contacts[i].Valid = 0;
    for (int i = 0; i < TalkGroupCount; i += 2) src->Contacts[i].Valid = 0;
    // Half the talk groups share a contact's key.
    for (int i = 1; i < TalkGroupCount; i += 4) src->Contacts[i].Code = src->RX_Contacts[static_cast<std::size_t>(i)].Code;
    auto work = std::make_unique<Codeplug>();
    for (auto _ : state) {
        state.PauseTiming();
        // Copying both lists back with timing paused means every run compacts the same half-empty
        // lists rather than the output of the previous run.
        work->Contacts = src->Contacts;
        work->RX_Contacts = src->RX_Contacts;
        auto img = std::make_unique<MemoryImage>();
        state.ResumeTiming();
        // {} passes a default ImageChoice, the same one encodeEverything uses.
        PrepareCodeplugForImage(*work, {});
        CountingMarks marks;
        SetCommDataByContact(*work, *img, marks, {});
        state.PauseTiming();
        img.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompactAndSortKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
