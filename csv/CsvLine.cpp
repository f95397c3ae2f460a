#include "csv/CsvLine.h"
#include "csv/Catalogue.h"
#include "model/FixedText.h"
#include "platform/CodePage.h"
#include <QIODevice>
#include <algorithm>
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

CsvSplit SplitCsvLine(QStringView line, int list)
{
    CsvSplit r;
    if (list == CSVDMRIDList && line.size() > SevenFieldLineLength) {
        r.sevenField = true;
        return r;
    }
    QString cell;
    int quotes = 0;
    auto store = [&](QString text) {
        if (int(r.cells.size()) == MaxCsvCells) {
            r.overflow = true;
            return false;
        }
        r.cells.push_back(std::move(text));
        return true;
    };
    for (QChar c : line) {
        if (c == QLatin1Char('"')) {
            ++quotes;
            if (quotes >= 3 && (quotes % 2) == 1) cell += c;
        } else if (c == QLatin1Char(',') && (quotes % 2) == 0) {
            if (!store(std::move(cell))) return r;
            cell = QString();
            quotes = 0;
        } else {
            cell += c;
        }
    }
    store(RTrimNull(cell));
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
// other quote closes it.
struct QuoteScan {
    bool quoted = false;
    bool cellStart = true;
    qsizetype openedAt = -1;   // the opening quote of the cell still open
};

void scanQuotes(const QByteArray& rec, qsizetype from, QuoteScan& s)
{
    const char* p = rec.constData();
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
Continued continueQuoted(const QByteArray& rec, qsizetype from, QuoteScan& s)
{
    const char* p = rec.constData();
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

CsvLineReader::CsvLineReader(QIODevice& in, int codePage) : in_(in), codePage_(codePage) {}

bool CsvLineReader::fill()
{
    if (eof_) return false;
    buf_ = in_.read(ReadChunk);
    pos_ = 0;
    if (buf_.isEmpty()) eof_ = true;
    if (!started_) {
        started_ = true;
        if (buf_.startsWith(Utf8Mark)) {
            utf8_ = true;
            pos_ = 3;
        }
    }
    return !eof_;
}

// Appends the next physical line, without its line end, to `to`. False when the file has
// ended before it.
bool CsvLineReader::readLine(QByteArray& to, bool& endedByCr)
{
    endedByCr = false;
    if (backPos_ < back_.size()) {
        // Lines given back end at CR LF, or at the end of the file.
        const qsizetype cr = back_.indexOf('\r', backPos_);
        const qsizetype end = cr < 0 ? back_.size() : cr;
        to.append(back_.constData() + backPos_, end - backPos_);
        backPos_ = cr < 0 ? end : end + 2;
        if (cr >= 0) {
            ++line_;
            endedByCr = true;
        }
        return true;
    }
    bool any = false;
    for (;;) {
        if (pos_ >= buf_.size() && !fill()) return any;
        const char* p = buf_.constData() + pos_;
        const qsizetype n = buf_.size() - pos_;
        any = true;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(n)));
        if (!cr) {
            to.append(p, n);
            pos_ = buf_.size();
            continue;
        }
        to.append(p, cr - p);
        pos_ += (cr - p) + 1;
        if (pos_ < buf_.size() || fill()) {
            if (buf_[pos_] == '\n') ++pos_;
        }
        ++line_;
        endedByCr = true;
        return true;
    }
}

QString CsvLineReader::decode() const
{
    return utf8_ ? QString::fromUtf8(rec_) : velmo::csv::decode(rec_, codePage_);
}

CsvLineReader::Status CsvLineReader::next(QString& line)
{
    line.clear();
    rec_.clear();
    recordLine_ = line_;
    bool ended = false;
    if (!readLine(rec_, ended)) return End;
    QuoteScan s;
    scanQuotes(rec_, 0, s);
    if (!s.quoted) {
        line = decode();
        return Line;
    }
    // A quoted cell is open at the line end: a multi-line text, or a quote not doubled.
    const qsizetype firstEnd = rec_.size();
    const qsizetype opened = s.openedAt;
    while (ended) {
        const qsizetype at = rec_.size();
        rec_ += "\r\n";
        if (!readLine(rec_, ended)) {
            rec_.truncate(at);
            break;
        }
        const Continued c = continueQuoted(rec_, at + 2, s);
        if (c == Continued::Closed) {
            line = decode();
            return Line;
        }
        if (c == Continued::Broken) break;
    }
    // No later line closes the quote: the record is its first line, and the lines after
    // it are read again as records.
    if (rec_.size() > firstEnd) {
        QByteArray rest = rec_.mid(firstEnd + 2);
        if (ended) rest += "\r\n";
        rest += QByteArrayView(back_).sliced(backPos_);
        back_ = std::move(rest);
        backPos_ = 0;
        line_ = recordLine_ + 1;
        rec_.truncate(firstEnd);
    }
    line = decode();
    // Read with its quotes not doubled, a line whose open cell ends in a quote is whole.
    const bool whole = firstEnd > opened + 1 && rec_.endsWith('"');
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
