#include "csv/CsvLine.h"
#include <sys/mman.h>
#include "csv/Catalogue.h"
#include "model/FixedText.h"
#include "platform/Ascii.h"
#include "platform/CodePage.h"
#include <QIODevice>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace velmo::csv {

namespace {

constexpr qsizetype WriteChunk = 1 << 16;   // characters converted and written at a time
constexpr qint64 ReadChunk = 1 << 16;

// Every supported ANSI code page keeps 7-bit ASCII as it is, so plain text skips iconv.
QByteArray encode(const QString& text, int codePage)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80) return codepage::toAnsi(text, codePage);
    return text.toLatin1();
}

QString decode(const QByteArray& bytes, int codePage)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return codepage::fromAnsi(bytes, codePage);
    return QString::fromLatin1(bytes);
}

bool isBlank(int b) { return b == ' ' || b == '\t'; }

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

} // namespace

// ---------------------------------------------------------------- writing

QString JoinCsvLine(const std::vector<QString>& cells)
{
    QString line;
    for (std::size_t i = 0; i < cells.size(); ++i) AppendCsvCell(line, i == 0, cells[i]);
    return line;
}

CsvTextWriter::CsvTextWriter(QIODevice& out, int codePage) : out_(out), codePage_(codePage)
{
    pending_.reserve(WriteChunk + 4096);
}

bool CsvTextWriter::writeLine(QStringView line)
{
    pending_ += line;
    pending_ += QLatin1String("\r\n");
    if (pending_.size() >= WriteChunk) return flush();
    return ok_;
}

bool CsvTextWriter::flush()
{
    if (!ok_ || pending_.isEmpty()) return ok_;
    const QByteArray bytes = encode(pending_, codePage_);
    pending_.clear();
    ok_ = out_.write(bytes) == bytes.size();
    return ok_;
}

namespace {
constexpr qsizetype OutChunk = 1 << 20;   // bytes handed to the device at a time
}

CsvOut::CsvOut(QIODevice* out, int codePage, bool utf8) : out_(out), codePage_(codePage), utf8_(utf8)
{
    reserve(out_ ? OutChunk + (OutChunk >> 2) : 256);
}

void CsvOut::reserve(qsizetype n)
{
    if (n > qsizetype(buf_.size())) buf_.resize(std::size_t(std::max(n, qsizetype(buf_.size()) * 2)));
}

void CsvOut::append(const char* p, qsizetype n)
{
    if (n > 0) std::memcpy(grow(n), p, std::size_t(n));
}

void CsvOut::beginCell(bool first)
{
    char* d = grow(first ? 1 : 2);
    if (!first) *d++ = ',';
    *d = '"';
    cellStart_ = size_;
    quote_ = false;
}

void CsvOut::endCell()
{
    // A quote inside the cell is doubled so that it reads back unchanged.
    if (quote_) {
        const std::vector<char> cell(buf_.begin() + cellStart_, buf_.begin() + size_);
        size_ = cellStart_;
        for (char b : cell) {
            if (b == '"') *grow(1) = '"';
            *grow(1) = b;
        }
    }
    *grow(1) = '"';
}

void CsvOut::endLine()
{
    char* d = grow(2);
    d[0] = '\r';
    d[1] = '\n';
    if (out_ && size_ >= OutChunk) flush();
}

void CsvOut::text(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    char* d = grow(n);
    bool quote = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80) {
            size_ -= n;
            encodeSlow(s);
            return;
        }
        quote |= c == u'"';
        d[i] = char(c);
    }
    quote_ |= quote;
}

// Every supported ANSI code page keeps 7-bit ASCII as it is; anything else is converted
// as a whole cell.
void CsvOut::encodeSlow(QStringView s)
{
    const QString t = s.toString();
    const QByteArray b = utf8_ ? t.toUtf8() : codepage::toAnsi(t, codePage_);
    append(b.constData(), b.size());
    quote_ |= b.contains('"');
}

void CsvOut::number(long long v)
{
    char tmp[24];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    append(tmp, r.ptr - tmp);
}

namespace {
constexpr std::uint32_t KeptQuote = 1u << 31;   // marks kept contents that hold a quote
}

bool CsvOut::repeat(int key)
{
    if (std::size_t(key) >= cacheAt_.size()) return false;
    const std::int32_t at = cacheAt_[std::size_t(key)];
    if (at == 0) return false;
    std::uint32_t n;
    std::memcpy(&n, cache_.constData() + at - 1, sizeof n);
    quote_ |= (n & KeptQuote) != 0;
    append(cache_.constData() + at - 1 + sizeof n, qsizetype(n & ~KeptQuote));
    return true;
}

void CsvOut::keep(int key, qsizetype from)
{
    if (std::size_t(key) >= cacheAt_.size()) cacheAt_.resize(std::size_t(key) + 1024, 0);
    const qsizetype len = size_ - from;
    const std::uint32_t n =
        std::uint32_t(len) | (std::memchr(buf_.data() + from, '"', std::size_t(len)) ? KeptQuote : 0u);
    cacheAt_[std::size_t(key)] = std::int32_t(cache_.size()) + 1;
    cache_.append(reinterpret_cast<const char*>(&n), sizeof n);
    cache_.append(buf_.data() + from, len);
}

bool CsvOut::flush()
{
    if (!out_ || !ok_ || size_ == 0) return ok_;
    ok_ = out_->write(buf_.data(), size_) == size_;
    size_ = 0;
    return ok_;
}

// ---------------------------------------------------------------- splitting

void CsvCells::replace(std::size_t i, QString text)
{
    own_.push_back(std::move(text));
    cells_[i] = own_.back();
}

void CsvCells::assign(std::vector<QString> texts)
{
    cells_.clear();
    own_.assign(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    for (const QString& t : own_) cells_.push_back(t);
    sevenField = false;
    overflow = false;
}

std::vector<QString> CsvCells::toStrings() const
{
    std::vector<QString> out;
    out.reserve(cells_.size());
    for (QStringView c : cells_) out.push_back(c.toString());
    return out;
}

void SplitCsvCells(QStringView line, int list, CsvCells& out)
{
    out.cells_.clear();
    out.own_.clear();
    out.sevenField = false;
    out.overflow = false;
    if (list == CSVDMRIDList && line.size() > SevenFieldLineLength) {
        out.sevenField = true;
        return;
    }
    const char16_t* p = line.utf16();
    const qsizetype n = line.size();
    std::size_t used = 0;   // of the scratch copy, in this record
    bool scratchSized = false;
    qsizetype i = 0;
    for (;;) {
        // One cell: its text is every character but the quotes that open or close a stretch.
        const qsizetype start = i;
        int quotes = 0;
        qsizetype first = -1, last = -1, count = 0;
        // Most cells hold no quote: their text is the stretch up to the comma.
        qsizetype plain = i;
        while (plain < n && p[plain] != u',' && p[plain] != u'"') ++plain;
        if (plain == n || p[plain] == u',') {
            if (plain > start) {
                first = start;
                last = plain - 1;
                count = plain - start;
            }
            i = plain;
        } else {
            for (; i < n; ++i) {
                const char16_t c = p[i];
                if (c == u'"') {
                    if (++quotes < 3 || (quotes % 2) == 0) continue;
                } else if (c == u',' && (quotes % 2) == 0) {
                    break;
                }
                if (first < 0) first = i;
                last = i;
                ++count;
            }
        }
        QStringView cell;
        if (count > 0 && last - first + 1 == count) {
            cell = line.sliced(first, count);
        } else if (count > 0) {
            // Quotes inside the text: the cell is copied without them.
            if (!scratchSized) {
                if (out.scratch_.size() < std::size_t(n)) out.scratch_.resize(std::size_t(n));
                scratchSized = true;
            }
            char16_t* to = out.scratch_.data() + used;
            int q = 0;
            for (qsizetype j = start; j < i; ++j) {
                if (p[j] == u'"' && (++q < 3 || (q % 2) == 0)) continue;
                *to++ = p[j];
            }
            cell = QStringView(out.scratch_.data() + used, count);
            used += std::size_t(count);
        }
        const bool last_ = i >= n;
        if (last_) cell = RTrimNullView(cell);
        if (int(out.cells_.size()) == MaxCsvCells) {
            out.overflow = true;
            return;
        }
        out.cells_.push_back(cell);
        if (last_) return;
        ++i;   // the comma
    }
}

CsvSplit SplitCsvLine(QStringView line, int list)
{
    CsvCells cells;
    SplitCsvCells(line, list, cells);
    CsvSplit r;
    r.cells = cells.toStrings();
    r.sevenField = cells.sevenField;
    r.overflow = cells.overflow;
    return r;
}

QString CsvOverflowMessage(const QString& line) { return QStringLiteral("Data Error,") + line; }

// ---------------------------------------------------------------- reading

bool ByteCursor::fill()
{
    if (eof_) return false;
    buf_ = in_.read(ReadChunk);
    pos_ = 0;
    if (buf_.isEmpty()) eof_ = true;
    return !eof_;
}

int ByteCursor::get()
{
    if (pos_ >= buf_.size() && !fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_++]);
}

int ByteCursor::peek()
{
    if (pos_ >= buf_.size() && !fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_]);
}

bool ByteCursor::skipUtf8Mark()
{
    if (pos_ >= buf_.size()) fill();
    if (!buf_.startsWith(Utf8Mark)) return false;
    pos_ = 3;
    return true;
}

namespace {

// Where the quotes of a record stand while its bytes are read. A quote opens a quoted cell
// only at the cell's start; inside one, a doubled quote is a quote of the text and any
// other quote closes it. Quote, comma, CR and LF are never part of a multi-byte character
// in a supported code page, so the bytes can be read for them before decoding.
struct QuoteScan {
    bool quoted = false;
    bool cellStart = true;
    qsizetype openedAt = -1;   // the opening quote of the cell still open
};

void scanQuotes(QByteArrayView rec, qsizetype from, QuoteScan& s)
{
    const char* p = rec.data();
    const qsizetype n = rec.size();
    for (qsizetype i = from; i < n; ++i) {
        const char b = p[i];
        if (b == '"') {
            if (s.cellStart) {
                s.quoted = true;
                s.openedAt = i;
            } else if (s.quoted) {
                if (i + 1 < n && p[i + 1] == '"') ++i;
                else s.quoted = false;
            }
            s.cellStart = false;
        } else if (b == ',') {
            if (!s.quoted) s.cellStart = true;
        } else {
            s.cellStart = false;
        }
    }
}

enum class Continued { Open, Closed, Broken };

// A line read on inside a quoted cell left open by the line before: it belongs to that
// cell only if the first quote that is not doubled stands at the cell's end (before a
// comma or the line end, blanks aside). A quote anywhere else (a line that starts a new
// record, say) means the open quote was a damaged or undoubled one.
Continued continueQuoted(QByteArrayView rec, qsizetype from, QuoteScan& s)
{
    const char* p = rec.data();
    const qsizetype n = rec.size();
    for (qsizetype i = from; i < n; ++i) {
        if (p[i] != '"') continue;
        if (i + 1 < n && p[i + 1] == '"') {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && isBlank(p[j])) ++j;
        if (j < n && p[j] != ',') return Continued::Broken;
        s.quoted = false;
        s.cellStart = false;
        scanQuotes(rec, i + 1, s);
        return s.quoted ? Continued::Open : Continued::Closed;
    }
    return Continued::Open;
}

} // namespace

CsvLineReader::CsvLineReader(QIODevice& in, int codePage)
    : in_(in), codePage_(codePage),
      utf8Decoder_(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{
}

namespace {

// Room for a large file's bytes in memory the kernel may back with huge pages: a 28 MB
// list read into small pages costs some 7,000 page faults, more than reading it.
std::shared_ptr<void> hugeBuffer(std::size_t n)
{
    constexpr std::size_t Huge = std::size_t(2) << 20;
    const std::size_t len = (n + Huge - 1) / Huge * Huge;
    void* m = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return {};
#ifdef MADV_HUGEPAGE
    ::madvise(m, len, MADV_HUGEPAGE);   // a hint; small pages otherwise
#endif
    return std::shared_ptr<void>(m, [len](void* p) { ::munmap(p, len); });
}

} // namespace

void CsvLineReader::load()
{
    loaded_ = true;
    const qint64 left = in_.isSequential() ? -1 : in_.size() - in_.pos();
    if (left >= qint64(4) << 20) {
        if (auto room = hugeBuffer(std::size_t(left))) {
            char* d = static_cast<char*>(room.get());
            qint64 got = 0;
            while (got < left) {
                const qint64 r = in_.read(d + got, left - got);
                if (r <= 0) break;
                got += r;
            }
            if (got == left && in_.atEnd()) {
                mapping_ = std::move(room);
                bytes_ = QByteArray::fromRawData(d, qsizetype(got));
            } else {
                // The file changed under us: what was read, then the rest as it comes.
                bytes_ = QByteArray(d, qsizetype(got)) + in_.readAll();
            }
        } else {
            bytes_ = in_.readAll();
        }
    } else {
        bytes_ = in_.readAll();
    }
    if (bytes_.startsWith(Utf8Mark)) {
        utf8_ = true;
        pos_ = 3;
    }
}

// The next physical line, without its line end. False when the file has ended before it.
// `quote`: the line holds a double quote; `high`: a byte above 0x7F.
bool CsvLineReader::readLine(QByteArrayView& line, bool& endedByCr, bool& quote, bool& high)
{
    endedByCr = false;
    quote = high = false;
    const qsizetype n = bytes_.size();
    if (pos_ >= n) return false;
    const char* p = bytes_.constData() + pos_;
    const char* const e = bytes_.constData() + n;
    const char* cr = p;
    // Lines are short: sixteen bytes at a time, and no library search set up for long ones.
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r'), quotes = _mm_set1_epi8('"');
    unsigned quoteBits = 0, highBits = 0;
    for (; e - cr >= 16; cr += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr));
        const unsigned atCr = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)));
        const unsigned atQuote = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quotes)));
        const unsigned atHigh = unsigned(_mm_movemask_epi8(v));
        if (atCr != 0) {
            const unsigned before = (atCr & (0u - atCr)) - 1;   // the bytes before the CR
            quoteBits |= atQuote & before;
            highBits |= atHigh & before;
            cr += std::countr_zero(atCr);
            break;
        }
        quoteBits |= atQuote;
        highBits |= atHigh;
    }
    quote = quoteBits != 0;
    high = highBits != 0;
    if (e - cr < 16 || *cr != '\r')
#endif
        for (; cr < e && *cr != '\r'; ++cr) {
            quote = quote || *cr == '"';
            high = high || static_cast<unsigned char>(*cr) >= 0x80;
        }
    if (cr == e) {
        line = QByteArrayView(p, n - pos_);
        pos_ = n;
        return true;
    }
    line = QByteArrayView(p, cr - p);
    pos_ += (cr - p) + 1;
    if (pos_ < n && bytes_.at(pos_) == '\n') ++pos_;
    ++line_;
    endedByCr = true;
    return true;
}

// A record's text, in the buffer kept for it: plain ASCII widened as it is, other bytes
// through the code page (or UTF-8).
QStringView CsvLineReader::decode(QByteArrayView rec)
{
    const qsizetype n = rec.size();
    if (utf8_) {
        if (text_.size() < n) text_.resize(n);
        QChar* out = text_.data();
        QChar* end = utf8Decoder_.appendToBuffer(out, rec);
        return QStringView(out, end - out);
    }
    if (text_.size() < n) text_.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(text_.data());
    if (WidenAscii(rec.data(), std::size_t(n), out)) return QStringView(out, n);
    text_ = codepage::fromAnsi(rec.toByteArray(), codePage_);
    return text_;
}

CsvLineReader::Status CsvLineReader::next(QString& line)
{
    QStringView v;
    const Status st = next(v);
    line = v.toString();
    return st;
}

CsvLineReader::Status CsvLineReader::next(QStringView& line)
{
    QByteArrayView bytes;
    bool plain = false;
    const Status st = nextRecord(bytes, plain);
    line = st == End ? QStringView() : decode(bytes);
    return st;
}

CsvLineReader::Status CsvLineReader::nextRecord(QByteArrayView& record, bool& plain)
{
    if (!loaded_) load();
    record = {};
    plain = false;
    recordLine_ = line_;
    bool ended = false, quote = false, high = false;
    QByteArrayView first;
    if (!readLine(first, ended, quote, high)) return End;
    QuoteScan s;
    // Most lines hold no quote at all, or close every one they open.
    if (quote) scanQuotes(first, 0, s);
    if (!s.quoted) {
        record = first;
        plain = !high && !utf8_;
        return Line;
    }
    // A quoted cell is open at the line end: a multi-line text, or a quote not doubled.
    const qsizetype afterFirst = pos_;
    const long lineAfterFirst = line_;
    const qsizetype opened = s.openedAt;
    joined_.truncate(0);
    joined_ += first;
    QByteArrayView more;
    bool moreHigh = false;
    while (ended) {
        const qsizetype at = joined_.size();
        if (!readLine(more, ended, quote, moreHigh)) break;
        joined_ += "\r\n";
        joined_ += more;
        high = high || moreHigh;
        const Continued c = continueQuoted(joined_, at + 2, s);
        if (c == Continued::Closed) {
            record = joined_;
            plain = !high && !utf8_;
            return Line;
        }
        if (c == Continued::Broken) break;
    }
    // No later line closes the quote: the record is its first line, and the lines after
    // it are read again as records.
    pos_ = afterFirst;
    line_ = lineAfterFirst;
    record = first;
    plain = false;   // its own bytes were not told apart from the lines joined to it
    // Read with its quotes not doubled, a line whose open cell ends in a quote is whole.
    const bool whole = first.size() > opened + 1 && first.endsWith('"');
    return whole ? Line : UnclosedQuote;
}

CsvFieldReader::CsvFieldReader(QIODevice& in, int codePage) : in_(in), codePage_(codePage) {}

bool CsvFieldReader::next(QString& field)
{
    field.clear();
    if (!started_) {
        started_ = true;
        utf8_ = in_.skipUtf8Mark();
    }
    while (isBlank(in_.peek())) in_.get();
    int b = in_.peek();
    if (b < 0) return false;
    QByteArray f;
    auto endSeparator = [&](int c) {
        if (c == '\r' && in_.peek() == '\n') in_.get();
    };
    if (b == '"') {
        in_.get();
        while ((b = in_.get()) >= 0 && b != '"') f += char(b);
        // Anything between the closing quote and the separator is dropped.
        while ((b = in_.get()) >= 0 && b != ',' && b != '\r') {}
        endSeparator(b);
    } else {
        while ((b = in_.get()) >= 0 && b != ',' && b != '\r') f += char(b);
        endSeparator(b);
        while (!f.isEmpty() && isBlank(f.back())) f.chop(1);
    }
    field = utf8_ ? QString::fromUtf8(f) : decode(f, codePage_);
    return true;
}

} // namespace velmo::csv
