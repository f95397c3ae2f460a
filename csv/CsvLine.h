#pragma once
// The line form of every CSV list file: cells in double quotes joined by ",", CR LF after
// every line, text in the ANSI code page (or UTF-8 in a file read with the UTF-8 mark).
// Writing, splitting a line into cells, reading the lines of a file, and the
// comma-separated field reader of the list-of-files and the downloaded contact lists.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QIODevice;

namespace velmo::csv {

// ---------------------------------------------------------------- writing

// Appends one cell to a line being built: "," before every cell but the first, the text
// in double quotes, a double quote inside it doubled so that it reads back unchanged.
inline void AppendCsvCell(QString& line, bool first, QStringView cell)
{
    if (!first) line += QLatin1Char(',');
    line += QLatin1Char('"');
    if (cell.contains(QLatin1Char('"'))) {
        for (QChar c : cell) {
            if (c == QLatin1Char('"')) line += QLatin1Char('"');
            line += c;
        }
    } else {
        line += cell;
    }
    line += QLatin1Char('"');
}
QString JoinCsvLine(const std::vector<QString>& cells);

// The bytes of a CSV file as it is written: cells go straight into one buffer in the
// file's code page (ASCII, the common case, without a conversion), lines end with CR LF,
// and the buffer goes to the device whenever it holds a chunk. Without a device the
// buffer keeps everything (the line of a single record). Every supported code page keeps
// '"' as the byte 0x22 and never uses it inside a double-byte character, so a quote is
// doubled in the bytes.
class CsvOut {
public:
    // utf8: UTF-8 instead of the code page (a line handed back as text).
    CsvOut(QIODevice* out, int codePage, bool utf8 = false);

    void beginCell(bool first);
    void endCell();
    void endLine();

    // Cell contents.
    void text(QStringView s);
    void number(long long v);
    // Contents written once and repeated: false when `key` (0 or above) has nothing stored
    // yet, so the caller writes the contents and calls keep(key, mark) with the mark taken
    // before.
    bool repeat(int key);
    qsizetype mark() const { return size_; }
    void keep(int key, qsizetype from);

    // Writes what is buffered; false once a write failed (the device's errorString() tells why).
    bool flush();
    bool ok() const { return ok_; }
    QByteArrayView bytes() const { return QByteArrayView(buf_.data(), size_); }

private:
    // Room for n more bytes, counted as written.
    char* grow(qsizetype n)
    {
        if (size_ + n > qsizetype(buf_.size())) reserve(size_ + n);
        char* d = buf_.data() + size_;
        size_ += n;
        return d;
    }
    void reserve(qsizetype n);
    void append(const char* p, qsizetype n);
    void encodeSlow(QStringView s);

    QIODevice* out_;
    int codePage_;
    bool utf8_ = false;
    bool ok_ = true;
    std::vector<char> buf_;   // its size is the capacity; size_ bytes are written
    qsizetype size_ = 0;
    qsizetype cellStart_ = 0;
    std::vector<std::int32_t> cacheAt_;   // per key: offset in cache_ + 1, 0 when empty
    bool quote_ = false;                  // the cell being written holds a quote
    QByteArray cache_;                    // the kept contents, each after its 4-byte length
};

// Writes lines (each followed by CR LF) in the ANSI code page, converting many lines at a
// time. False once a write failed; the device's errorString() tells why.
class CsvTextWriter {
public:
    CsvTextWriter(QIODevice& out, int codePage);
    bool writeLine(QStringView line);
    bool flush();

private:
    QIODevice& out_;
    int codePage_;
    QString pending_;
    bool ok_ = true;
};

// ---------------------------------------------------------------- splitting

inline constexpr int MaxCsvCells = 300;
// A DMR ID list line longer than this is the fixed 7-field layout, not a CSV line.
inline constexpr int SevenFieldLineLength = 10000;

struct CsvSplit {
    std::vector<QString> cells;   // at most MaxCsvCells
    bool sevenField = false;      // an over-long DMR ID list line: no cells
    bool overflow = false;        // more than MaxCsvCells cells: the rest was dropped
};

// The cells of one record, each a slice: of the record itself where the cell's text is one
// stretch of it (a plain or a quoted cell), else of a copy with the quotes taken out. The
// slices stay valid while the record's text does and until the next split into this object.
class CsvCells {
public:
    bool sevenField = false;   // an over-long DMR ID list line: no cells
    bool overflow = false;     // more than MaxCsvCells cells: the rest was dropped

    std::size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    // Every cell empty (a row of commas alone, say): a row that stores nothing.
    bool blank() const
    {
        return std::all_of(cells_.begin(), cells_.end(), [](QStringView c) { return c.isEmpty(); });
    }
    QStringView operator[](std::size_t i) const { return cells_[i]; }
    std::vector<QStringView>::const_iterator begin() const { return cells_.begin(); }
    std::vector<QStringView>::const_iterator end() const { return cells_.end(); }
    // Cell i becomes a text of its own (a renamed name, say).
    void replace(std::size_t i, QString text);
    // Cells that are texts of their own (fields read one by one).
    void assign(std::vector<QString> texts);
    std::vector<QString> toStrings() const;

private:
    friend void SplitCsvCells(QStringView line, int list, CsvCells& out);
    std::vector<QStringView> cells_;
    std::vector<char16_t> scratch_;   // sized once per record: slices into it never move
    std::deque<QString> own_;         // texts of replaced cells
};

// Splits one record (without its line end) of list `list` into cells. Quotes are counted
// per cell: the opening quote and every quote that closes a quoted stretch vanish, a quote
// right after a closing one (a doubled quote) stays once; commas inside quotes belong to
// the cell. Only the last cell is right-trimmed and cut at its first NUL.
void SplitCsvCells(QStringView line, int list, CsvCells& out);
// The same, each cell a string of its own.
CsvSplit SplitCsvLine(QStringView line, int list);
// The message of a line of more than MaxCsvCells cells.
QString CsvOverflowMessage(const QString& line);

// ---------------------------------------------------------------- reading

// Buffered bytes of a device, one at a time.
class ByteCursor {
public:
    explicit ByteCursor(QIODevice& in) : in_(in) {}
    int get();    // next byte, -1 at the end
    int peek();   // the byte get() would return
    // Skips a UTF-8 byte-order mark at the start of the device; true when there was one.
    bool skipUtf8Mark();
private:
    bool fill();
    QIODevice& in_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    bool eof_ = false;
};

// Reads the records of a CSV file. A record ends at CR or CR LF; a line feed alone stays
// part of it. Two kinds of file are read: the program's own, where a quote inside a cell
// is doubled and a quoted cell may hold line ends (multi-line texts), and older or
// hand-made files, where quotes are not doubled and every record is one line. A quoted
// cell still open at a line end goes on into the next line only when that line closes it
// at a cell's end; otherwise the record is the one line, and when even the undoubled
// reading leaves its last cell open the record comes as UnclosedQuote. A file that starts
// with the UTF-8 byte-order mark is read as UTF-8, any other in the ANSI code page.
// The device is read to its end on the first call; each record is decoded as it is read.
class CsvLineReader {
public:
    CsvLineReader(QIODevice& in, int codePage);
    enum Status { Line, End, UnclosedQuote };
    // Line: `line` holds the next record (possibly empty). UnclosedQuote: the same, but a
    // quote opened on line lineNumber() is never closed (a damaged line, or the file ends
    // inside it); the following lines are read as records of their own.
    Status next(QString& line);
    // The same without a string of its own: `line` is valid until the next call.
    Status next(QStringView& line);
    // The same undecoded: the record's bytes, valid until the next call. `plain`: its text
    // is its bytes widened as they are (ASCII in a code page; decode() otherwise).
    Status nextRecord(QByteArrayView& record, bool& plain);
    // The text of a record nextRecord() gave, valid until the next call.
    QStringView decode(QByteArrayView record);
    // The 1-based physical line on which the last record began.
    long lineNumber() const { return recordLine_; }

private:
    void load();
    bool readLine(QByteArrayView& line, bool& endedByCr, bool& quote, bool& high);

    QIODevice& in_;
    int codePage_;
    bool loaded_ = false;
    bool utf8_ = false;
    std::shared_ptr<void> mapping_;   // the memory of bytes_ when it was read into pages of its own
    QByteArray bytes_;     // the whole file
    qsizetype pos_ = 0;
    QByteArray joined_;    // a record of several lines, its line ends as CR LF
    QString text_;         // the decoded record, its room kept from record to record
    QStringDecoder utf8Decoder_;
    long line_ = 1;
    long recordLine_ = 0;
};

// Reads comma-separated fields across line ends: a field ends at ",", CR or CR LF (a line
// feed alone stays in it); a field that begins with a quote runs to the next quote,
// commas and line ends included. Blanks before a field and text between a closing quote
// and the separator are dropped, blanks after an unquoted field too.
class CsvFieldReader {
public:
    CsvFieldReader(QIODevice& in, int codePage);
    // False when the file has ended (reading past the end is the caller's failure).
    bool next(QString& field);

private:
    ByteCursor in_;
    int codePage_;
    bool started_ = false;
    bool utf8_ = false;
};

} // namespace velmo::csv
