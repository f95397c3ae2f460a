#include "csv/CsvLine.h"
#include "csv/Catalogue.h"
#include "model/FixedText.h"
#include "platform/CodePage.h"
#include <QIODevice>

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

CsvLineReader::CsvLineReader(QIODevice& in, int codePage) : in_(in), codePage_(codePage) {}

CsvLineReader::Status CsvLineReader::next(QString& line)
{
    line.clear();
    QByteArray rec;
    bool cellStart = true, quoted = false, any = false;
    recordLine_ = line_;
    for (;;) {
        const int b = in_.get();
        if (b < 0) break;
        any = true;
        if (b == '\r') {
            if (in_.peek() == '\n') in_.get();
            ++line_;
            if (!quoted) {
                line = decode(rec, codePage_);
                return Line;
            }
            rec += "\r\n";
            continue;
        }
        rec += char(b);
        if (b == '"') {
            if (cellStart) {
                quoted = true;
            } else if (quoted) {
                if (in_.peek() == '"') rec += char(in_.get());   // a doubled quote
                else quoted = false;
            }
            cellStart = false;
        } else if (b == ',') {
            if (!quoted) cellStart = true;
        } else {
            cellStart = false;
        }
    }
    if (!any) return End;
    line = decode(rec, codePage_);
    return quoted ? UnclosedQuote : Line;
}

CsvFieldReader::CsvFieldReader(QIODevice& in, int codePage) : in_(in), codePage_(codePage) {}

bool CsvFieldReader::next(QString& field)
{
    field.clear();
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
    field = decode(f, codePage_);
    return true;
}

} // namespace velmo::csv
