/*
 * Installs a validator that passes every edit of the box through FilterBoxText and always accepts
 * the result; setMaxLength also caps typed length at maxChars.
 */
#include "model/ui/BoxFilter.h"
#include <QLineEdit>
#include <QValidator>

namespace velmo::ui {

namespace {
class FilterValidator : public QValidator {
public:
    FilterValidator(CharClass k, int maxChars, int maxBytes, QObject* parent)
        : QValidator(parent), k_(k), maxChars_(maxChars), maxBytes_(maxBytes) {}
    State validate(QString& input, int& pos) const override
    {
        const QString f = FilterBoxText(input, k_, maxChars_, maxBytes_);
        if (f != input) {
            // The cursor moves back by the characters removed: pos 5 in 6 characters filtered to 4
            // gives 3, kept within 0..4.
            pos = std::min<int>(pos - int(input.size() - f.size()), int(f.size()));
            pos = std::max(pos, 0);
            input = f;
        }
        return Acceptable;
    }

private:
    CharClass k_;
    int maxChars_, maxBytes_;
};
} // namespace

void SetBoxFilter(QLineEdit* box, CharClass k, int maxChars, int maxBytes)
{
    box->setMaxLength(maxChars);
    box->setValidator(new FilterValidator(k, maxChars, maxBytes, box));
}

} // namespace velmo::ui
