#pragma once
// Diagnostic log of the radio link: step texts with the time of day and every frame in hex.
// Off by default; callers test enabled() before building any text.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace velmo {

class CommLog {
public:
    static constexpr std::size_t Capacity = 8388609;
    static constexpr int PageLines = 1000;

    bool enabled() const { return on_; }
    void setEnabled(bool on) { on_ = on; }

    void ClearLog() { lines_.clear(); }
    // Step line: text, ':' and the time of day. False (line dropped) when the log is full.
    bool Add_Log(const QString& text);
    bool LogFrame(const std::uint8_t* bytes, std::size_t n, bool received);

    std::size_t LogCount() const { return lines_.size(); }
    const QString& line(std::size_t i) const { return lines_[i]; }
    // Pages 0 .. LogCount / 1000 (one more than full thousands).
    int pageCount() const { return static_cast<int>(lines_.size() / PageLines) + 1; }
    // "position--text" for every line of a page.
    QStringList pageLines(int page) const;

    // Writes Log_Str.txt in the configuration folder (temporary file, then rename).
    // Returns "" on success, else the error text ("Save_Log Error!").
    QString Save_Log() const;
    QString Save_Log(const QString& path) const;

private:
    bool push(QString s);
    bool on_ = false;
    std::vector<QString> lines_;
};

} // namespace velmo
