/*
 * Drives the one section walk of Sections.h in three ways. Set_FileData_Ver writes a set into a
 * payload buffer, fit walks it with a Writer in fit mode and collects what had to be brought into
 * range, and Get_FileData_Ver reads a payload of a given stream version into a set. Each wraps
 * sec::payload in a try block and turns a StreamError into the error text of its result instead of
 * letting it escape. CheckGCallMembers and GCallAsStored give a receive group call list the shape
 * that the sections write and read back.
 */
#include "storage/stream/RdtStream.h"
#include "storage/stream/Sections.h"

namespace velmo::rdt {

// Counts the leading members that are not negative, up to the smaller of G_Count and the slot
// count, and shrinks G_Count to that number. For example, G_Count 5 with members 7, 9, -1, 4, 2
// becomes 2, and a first member of -1 leaves the list not in use.
void CheckGCallMembers(GCallData& g)
{
    if (g.G_Count < 1) {
        g.Valid = 0;
        return;
    }
    const int limit = std::min<int>(g.G_Count, GCallMemberCount);
    int n = 0;
    while (n < limit && g.G_Call[n] >= 0) ++n;
    g.G_Count = static_cast<Integer>(n);
    if (n < 1) g.Valid = 0;
}

void GCallAsStored(GCallData& g, int index)
{
    if (g.Valid > 0) CheckGCallMembers(g);
    // Covers a list that was already not in use and one that cleaning has just emptied; both get
    // the blank form the reader's reset gives.
    if (g.Valid <= 0) {
        g.ID = static_cast<Integer>(index + 1);
        g.Valid = 0;
        g.G_Name.c[0] = 0;
        for (std::size_t i = 1; i < g.G_Name.c.size(); ++i) g.G_Name.c[i] = u' ';
        g.G_Count = 0;
    }
    // The clamp keeps a count outside 0 to GCallMemberCount from indexing past the array. With a
    // count of 3, slots 0-2 stay and every later slot becomes -1.
    std::fill(std::begin(g.G_Call) + std::clamp<int>(g.G_Count, 0, GCallMemberCount), std::end(g.G_Call), Long(-1));
}

WriteResult Set_FileData_Ver(const Codeplug& set, const StreamHead& head, int edition,
                             std::vector<std::uint8_t> reuse)
{
    WriteResult r;
    StreamContext ctx;
    ctx.model = head.model;
    ctx.band = static_cast<Integer>(head.band);
    ctx.version = head.version;
    ctx.edition = edition;
    ctx.talkGroupTexts = &r.talkGroupTexts;
    ctx.contactTexts = &r.contactTexts;
    Writer w(CurrentStreamVersion, std::move(reuse));
    // Room for the settings and lists, and an average-sized packed record per contact,
    // so the buffer rarely grows.
    const std::size_t contacts = UsedCount(set.Contacts) + UsedCount(set.RX_Contacts);
    // For example, 1000 contacts in use reserve 2 MiB plus 64000 bytes.
    w.buffer().reserve((2u << 20) + contacts * 64);
    try {
        // The writer only reads the fields it is handed.
        sec::payload(w, const_cast<Codeplug&>(set), ctx);
    } catch (const StreamError& e) {
        r.error = e.what();
        // Tells a friend mark overflow apart from other failures by the text that
        // contactsAndFriends fails with.
        r.tooManyFriends = r.error.find("friend marks") != std::string::npos;
        return r;
    }
    r.payload = std::move(w.buffer());
    r.ok = true;
    return r;
}

namespace {

FitResult fit(Codeplug& set, bool contactDatabaseAsRead)
{
    FitResult r;
    StreamContext ctx;
    ctx.contactDatabaseAsRead = contactDatabaseAsRead;
    // The head values only fill the head section; the walk is made for the fits it reports.
    ctx.model = QStringLiteral("VELMO");
    ctx.version = QStringLiteral("V100");
    Writer w(CurrentStreamVersion, {}, Writer::Mode::Fit);
    try {
        sec::payload(w, set, ctx);
    } catch (const StreamError& e) {
        r.error = e.what();
        return r;
    }
    r.notes = w.fits();
    // A list for the user to read: the first ones and how many more.
    constexpr std::size_t MaxListed = 200;
    // For example, 250 notes keep the first 200 and end with "... 50 more".
    if (r.notes.size() > MaxListed) {
        const std::size_t more = r.notes.size() - MaxListed;
        r.notes.resize(MaxListed);
        r.notes.push_back("... " + std::to_string(more) + " more");
    }
    r.ok = true;
    return r;
}

} // namespace

FitResult FitForFile(Codeplug& set)
{
    return fit(set, false);
}

FitResult FitReadFile(Codeplug& set)
{
    return fit(set, true);
}

ReadResult Get_FileData_Ver(std::span<const std::uint8_t> payload, int version, Codeplug& set)
{
    ReadResult r;
    StreamContext ctx;
    Reader rd(payload, version);
    try {
        sec::payload(rd, set, ctx);
        // Bytes left after the last section make the read fail under the section name "end", which
        // says how many remained.
        if (!rd.atEnd()) {
            rd.section("end");
            rd.fail(std::to_string(rd.size() - rd.pos()) + " bytes after the last section");
        }
    } catch (const StreamError& e) {
        r.error = e.what();
        return r;
    }
    // The edition is the byte that head read into ctx.
    r.edition = ctx.edition;
    r.notes = rd.notes();
    r.ok = true;
    return r;
}

} // namespace velmo::rdt
