/*
 * The FrmXCH record editor for channels, on top of RecordEditor. build creates each combo and
 * check box from the kCombos and kChecks tables and stores it under its field number in combos_,
 * checks_ and labels_. showRecord loads the channel, or the default channel, into edit_ through
 * LoadChannel and shows it, with loading_ set so handlers do not write back. User changes come in
 * through comboChanged, codeChanged and checkChanged, which update edit_ and apply the dependent
 * rules: channel type, signal, squelch rows and TX permit. The frequency and custom-tone boxes are
 * checked on focus-out. saveRecord stores edit_ in the codeplug or in the workspace default.
 */
#include "editors/ChannelEditor.h"
#include "editors/ContactPicker.h"
#include "model/DefaultChannel.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "model/Pickers.h"
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmo::editors {

namespace {

// Every caption comes from the language table by number.
QString T(int key) { return lang::other(key); }

// Where a control sits: '1' the settings frame, 'd' the digital frame, 'a' the analog one.
struct Spec {
    // The field number: it is the key in combos_, checks_ and labels_, it picks the label text and
    // the record field, and it ends the object name.
    int index;
    char frame;
    const char* tag;   // quick-help key
    // A hidden control is still built, filled and connected, so its record field is shown and
    // stored as usual. It is just not visible.
    bool hidden = false;
};

// In layout (and tab) order.
constexpr Spec kCombos[] = {
    {0, '1', "ChannelType"},       {1, '1', "TransmitPower"},
    {2, '1', "WideNarrow"},        {7, '1', "TXPermit"},
    {16, '1', "ScanList"},         {30, '1', "DMR Mode"},
    {29, '1', "Exclude channel from roaming"},
    {23, '1', "APRS Report Type"}, {24, '1', "Digital APRS Report Channel"},
    {21, '1', "Analog APRS PTT Mode"}, {22, '1', "Digital APRS PTT Mode"},
    {25, '1', "", true},
    {6, 'd', "DMR/RadioID"},       {14, 'd', "ColorCode"},
    {15, 'd', "Slot"},             {17, 'd', "ReceiveGroupList"},
    {18, 'd', "DigitalEncryption"}, {19, 'd', "AES Digital Encryption", true},
    {31, 'd', "DigitalEncryption", true}, {32, 'd', "Multiple Key", true},
    {33, 'd', "Random Key", true}, {28, 'd', "TX Interrupt"},
    {34, 'd', "SMS Forbid"},
    {3, 'a', "CTCSS/DCSDecode"},   {4, 'a', "CTCSS/DCSEncode"},
    {8, 'a', "SquelchMode"},       {9, 'a', "OptionalSignal"},
    {10, 'a', "DTFMID"},           {11, 'a', "2ToneID"},
    {12, 'a', "5Tone ID"},         {35, 'a', "R5Tone Bot"},
    {36, 'a', "R5Tone Eot"},       {13, 'a', "PTTID"},
    {20, 'a', "2ToneDecode"},      {27, 'a', "CTCSS/DCSDecode1"},
    {26, 'a', "CTCSS/DCSEncode1"},
};

// The settings frame places its checks two per row, each spanning two grid columns. The digital
// and analog frames place theirs two per row in single columns.
constexpr Spec kChecks[] = {
    {0, '1', "TXProhibit"},   {7, '1', "TalkAround"},      {8, '1', "Alone"},
    {4, '1', "Digi APRS RX"}, {14, '1', "Data ACK Disable"}, {15, '1', "TalkAround"},
    {10, '1', "ThroughMode", true},
    {6, 'd', "CallConfirmation"}, {9, 'd', "Ranging"}, {11, 'd', "SimplexTDMA"},
    {13, 'd', "Dup_Call"},    {3, 'd', "TDMAAdaptive"},    {2, 'd', "SimplexTDMA", true},
    {1, 'a', "Reverse"},      {12, 'a', "TDMAAdaptive"},
};

// Combos 0–19 use keys 20020–20039, and higher combos use 20130 plus the index (23 → 20153).
// Checks 0–9 use 20040–20049, and higher checks use 19890 plus the index (14 → 19904).
int comboLabelKey(int i) { return i <= 19 ? 20020 + i : 20130 + i; }
int checkKey(int i) { return i <= 9 ? 20040 + i : 19890 + i; }

// The check-box fields: DataAckOff and AuxFlag are the record's Ext1 and Ext4 bytes.
template <class F>
void checkField(CHData& c, int i, F f)
{
    // f gets a reference to the byte behind check i. For index 5, or any index not listed, f is
    // not called.
    switch (i) {
    case 0: f(c.OVIE); break;
    case 1: f(c.Invert); break;
    case 2: f(c.TDMA); break;
    case 3: f(c.TRUNK); break;
    case 4: f(c.BS_Mode); break;
    case 6: f(c.OacsuSet); break;
    case 7: f(c.TalkAround); break;
    case 8: f(c.Alone); break;
    case 9: f(c.link_measure); break;
    case 10: f(c.simplex); break;
    case 11: f(c.Response); break;
    case 12: f(c.closure); break;
    case 13: f(c.dup_call); break;
    case 14: f(c.Ext1); break;
    case 15: f(c.Ext4); break;
    default: break;
    }
}

// The combos that store their row position as it is, one description for showing and
// for storing.
template <class F>
bool positionField(CHData& c, int i, F f)
{
    // Returns false, without calling f, for combos stored some other way: 6, 16 and 17 go through
    // name lookups in showRecord and comboChanged.
    switch (i) {
    case 0: f(c.Type); return true;
    case 1: f(c.Power); return true;
    case 2: f(c.WN); return true;
    case 3: f(c.Dec_Type); return true;
    case 4: f(c.Enc_Type); return true;
    case 7: f(c.RepLock); return true;
    case 9: f(c.RPGA); return true;
    case 13: f(c.Ptt_ID); return true;
    case 14: f(c.CC); return true;
    case 15: f(c.Slot); return true;
    case 18: f(c.NormalEmgCode); return true;
    case 21: f(c.AprsUpDate); return true;
    case 22: f(c.DigiAprsUpDate); return true;
    case 23: f(c.AprsUpKind); return true;
    case 24: f(c.DigiAprsUpNum); return true;
    case 26: f(c.DisturFreq); return true;
    case 27: f(c.DisturE); return true;
    case 29: f(c.roam_forbid); return true;
    case 31: f(c.EMG_Kind); return true;
    case 32: f(c.mul_emg); return true;
    case 33: f(c.random_emg); return true;
    case 34: f(c.msg_rec); return true;
    default: return false;
    }
}

QStringList keyTexts(std::initializer_list<int> keys)
{
    QStringList r;
    for (int k : keys) r << T(k);
    return r;
}

QStringList numbers(int from, int to)
{
    QStringList r;
    // The range includes both ends: numbers(0, 15) gives the 16 rows "0" to "15".
    for (int n = from; n <= to; ++n) r << QString::number(n);
    return r;
}

void fill(QComboBox* c, const QStringList& rows)
{
    // Clears first, so filling the same combo again replaces its rows and does not add to them.
    c->clear();
    c->addItems(rows);
}

} // namespace

FrmXCH::FrmXCH(const EditorContext& ctx, QWidget* parent) : RecordEditor(ctx, ListChannel, parent)
{
    setObjectName(QStringLiteral("Frm_X_CH"));
    // build must come first, because load's steps reach combos_, checks_ and codes_ by index and
    // expect every entry to exist.
    build();
    load();
    // The content's size is known once the texts are in: show it whole where the screen
    // allows, scrolled where it does not.
    fitScrolledContent(findChild<QScrollArea*>());
}

// ---------------------------------------------------------------- building

void FrmXCH::build()
{
    auto* content = new QWidget;
    auto* top = new QVBoxLayout(content);

    auto* nameRow = new QHBoxLayout;
    label4_ = new QLabel;
    text3_ = new QLineEdit;
    text3_->setObjectName(QStringLiteral("Text3"));
    label4_->setBuddy(text3_);
    setupTextBox(text3_, KeyFilter::NoBar, 16);
    setHelpTag(text3_, QStringLiteral("ChannelName"));
    // An empty name locks every setting and the saving buttons.
    connect(text3_, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool on = !RTrimNull(t).isEmpty();
        frame1_->setEnabled(on);
        setSaveEnabled(on);
    });
    nameRow->addWidget(label4_);
    nameRow->addWidget(text3_);
    nameRow->addStretch(1);
    top->addLayout(nameRow);

    frame1_ = new QWidget;
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(frame1_);
    f1->setContentsMargins(0, 0, 0, 0);
    top->addWidget(frame1_);

    // Frequencies.
    auto* freq = new QGridLayout;
    static const char* freqTags[] = {"ReceiveFrequency", "TransmitFrequency", "Correct Frequency"};
    for (int i = 0; i < 3; ++i) {
        label1_[i] = new QLabel;
        text1_[i] = new QLineEdit;
        text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        label1_[i]->setBuddy(text1_[i]);
        setupTextBox(text1_[i], i < 2 ? KeyFilter::Decimal : KeyFilter::SignedDigits, i < 2 ? 9 : 5);
        // The box is wide enough for "0000.000000", plus 12 pixels for the frame.
        text1_[i]->setMinimumWidth(text1_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) + 12);
        setHelpTag(text1_[i], QLatin1String(freqTags[i]));
        freq->addWidget(label1_[i], 0, 2 * i, Qt::AlignRight);
        freq->addWidget(text1_[i], 0, 2 * i + 1);
        // textEdited fires only when the user types, never on setText. So freqEdits_ records which
        // boxes the user touched, and checkFreqBoxes checks only those.
        connect(text1_[i], &QLineEdit::textEdited, this, [this, i] {
            (i == 0 ? freqEdits_.rx : i == 1 ? freqEdits_.tx : freqEdits_.correction) = true;
        });
    }
    f1->addLayout(freq);

    auto* general = new QGridLayout;
    f1->addLayout(general);
    digital_ = new QGroupBox;
    digital_->setObjectName(QStringLiteral("Frame2_0"));
    analog_ = new QGroupBox;
    analog_->setObjectName(QStringLiteral("Frame2_1"));
    auto* dig = new QGridLayout(digital_);
    auto* ana = new QGridLayout(analog_);

    // The contact button heads the digital frame.
    labels_[5] = new QLabel;
    contact_ = new QPushButton;
    contact_->setObjectName(QStringLiteral("Command_Contact"));
    contact_->setAutoDefault(false);
    labels_[5]->setBuddy(contact_);
    contact_->installEventFilter(this);
    dig->addWidget(labels_[5], 0, 0, Qt::AlignRight);
    dig->addWidget(contact_, 0, 1);
    connect(contact_, &QPushButton::clicked, this, [this] { chooseContact(); });

    int generalN = 0;
    // Settings-frame controls fill a grid two pairs wide: the nth pair goes to row n/2, with its
    // label in column 0 or 2. The fifth pair (n = 4) lands in row 2, column 0. The digital and
    // analog frames add one pair per row.
    auto place = [&](char frame, QLabel* label, QWidget* w) {
        if (frame == '1') {
            const int r = generalN / 2, c = (generalN % 2) * 2;
            general->addWidget(label, r, c, Qt::AlignRight);
            general->addWidget(w, r, c + 1);
            ++generalN;
        } else {
            QGridLayout* g = frame == 'd' ? dig : ana;
            const int r = g->rowCount();
            g->addWidget(label, r, 0, Qt::AlignRight);
            g->addWidget(w, r, 1);
        }
    };
    for (const Spec& s : kCombos) {
        auto* c = new QComboBox;
        c->setObjectName(QStringLiteral("ComboBox1_%1").arg(s.index));
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto* l = new QLabel;
        l->setBuddy(c);
        combos_[s.index] = c;
        labels_[s.index] = l;
        setHelpTag(c, QLatin1String(s.tag));
        QWidget* w = c;
        if (s.index == 3 || s.index == 4) {
            // The tone type and beside it the CTCSS or DCS code combo it shows.
            w = new QWidget;
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(c);
            // Type combo 3 gets code combos 0 and 2, and type combo 4 gets 1 and 3. So codes_ 0
            // and 1 hold the CTCSS decode and encode codes, and 2 and 3 the DCS ones, as
            // fillChoiceLists fills them.
            for (int k : {s.index - 3, s.index - 1}) {
                codes_[k] = new QComboBox;
                codes_[k]->setObjectName(QStringLiteral("ComboBox3_%1").arg(k));
                codes_[k]->setMaxVisibleItems(16);
                setHelpTag(codes_[k], QLatin1String(s.tag));
                h->addWidget(codes_[k]);
                connect(codes_[k], &QComboBox::activated, this, [this, k] { codeChanged(k); });
            }
        }
        place(s.frame, l, w);
        // The custom-tone box comes right after the encode pair in the analog frame.
        if (s.index == 4) {
            label3_ = new QLabel;
            text2_ = new QLineEdit;
            text2_->setObjectName(QStringLiteral("Text2"));
            label3_->setBuddy(text2_);
            setupTextBox(text2_, KeyFilter::Decimal, 5);
            setHelpTag(text2_, QStringLiteral("CustomCTCSS"));
            place('a', label3_, text2_);
            connect(text2_, &QLineEdit::textEdited, this, [this] { toneEdited_ = true; });
        }
        if (s.hidden) {
            c->setVisible(false);
            l->setVisible(false);
        }
        // activated fires only on a user choice, so the setCurrentIndex calls in showRecord and
        // the rule methods do not reach comboChanged.
        connect(c, &QComboBox::activated, this, [this, i = s.index] { comboChanged(i); });
    }

    auto addChecks = [&](char frame, QGridLayout* g) {
        int n = 0;
        // The checks start below the rows already in the grid: the contact row and the combos in
        // the digital and analog frames.
        const int base = g->rowCount();
        for (const Spec& s : kChecks) {
            if (s.frame != frame) continue;
            // A hidden box is in no layout: its parent is the dialog, which owns it. It never
            // takes the focus, so it has no quick-help key.
            auto* b = new QCheckBox(this);
            b->setObjectName(QStringLiteral("CheckBox1_%1").arg(s.index));
            checks_[s.index] = b;
            if (s.hidden) {
                b->setVisible(false);
            } else {
                setHelpTag(b, QLatin1String(s.tag));
                // Example in the settings frame: the third shown check (n = 2) goes to row base +
                // 1, column 0, spanning two columns.
                g->addWidget(b, base + n / 2, (n % 2) * (frame == '1' ? 2 : 1), 1, frame == '1' ? 2 : 1);
                ++n;
            }
            // clicked fires only on a user click, so setChecked calls from other handlers do not
            // come back into checkChanged.
            connect(b, &QCheckBox::clicked, this, [this, i = s.index] { checkChanged(i); });
        }
    };
    addChecks('1', general);
    addChecks('d', dig);
    addChecks('a', ana);
    // An empty stretching row under the last control keeps the controls of the shorter frame at
    // the top.
    for (QGridLayout* g : {dig, ana}) g->setRowStretch(g->rowCount(), 1);

    auto* frames = new QHBoxLayout;
    frames->addWidget(digital_, 1);
    frames->addWidget(analog_, 1);
    f1->addLayout(frames);

    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(scroll, 1);
    lay->addLayout(buttonRow());
    // The code combos sit beside their type combo; keep the tab order with the layout.
    setTabOrder(combos_[3], codes_[0]);
    setTabOrder(codes_[0], codes_[2]);
    setTabOrder(codes_[2], combos_[4]);
    setTabOrder(combos_[4], codes_[1]);
    setTabOrder(codes_[1], codes_[3]);
    setTabOrder(codes_[3], text2_);
}

QComboBox* FrmXCH::combo(int i) const
{
    // Returns nullptr for a field number that has no combo.
    auto it = combos_.find(i);
    return it == combos_.end() ? nullptr : it->second;
}

QComboBox* FrmXCH::codeCombo(int i) const { return i >= 0 && i < 4 ? codes_[i] : nullptr; }

QCheckBox* FrmXCH::check(int i) const
{
    auto it = checks_.find(i);
    return it == checks_.end() ? nullptr : it->second;
}

QLabel* FrmXCH::comboLabel(int i) const
{
    auto it = labels_.find(i);
    return it == labels_.end() ? nullptr : it->second;
}

QWidget* FrmXCH::control(int id) const
{
    // The id ranges are tested from the top down: an id at or above CtlCheck is a check box, one
    // at or above CtlCode is a code combo, and any other is a combo offset by CtlCombo. An index
    // with no widget gives nullptr.
    if (id == CtlCustomTone) return text2_;
    if (id == CtlContact) return contact_;
    if (id >= CtlCheck) return check(id - CtlCheck);
    if (id >= CtlCode) return codeCombo(id - CtlCode);
    return combo(id - CtlCombo);
}

// ---------------------------------------------------------------- the four steps

QString FrmXCH::captionText() const
{
    if (defaultMode()) {
        // In default mode the caption is the menu text, without its accelerator and without a
        // trailing "...".
        QString t = lang::withoutAccelerator(T(29008));
        if (t.endsWith(QLatin1String("..."))) t.chop(3);
        return t;
    }
    return RecordEditor::captionText();
}

void FrmXCH::setFormTexts()
{
    label4_->setText(T(20001));
    label3_->setText(T(20002));
    digital_->setTitle(T(20004));
    analog_->setTitle(T(20005));
    for (int i = 0; i < 3; ++i) label1_[i]->setText(T(20010 + i));
    for (auto& [i, l] : labels_) l->setText(T(comboLabelKey(i)));
    for (auto& [i, b] : checks_) {
        b->setText(T(checkKey(i)));
        b->setAccessibleName(b->text());
    }
    // Screen readers take the label of each box and list.
    text3_->setAccessibleName(label4_->text());
    text2_->setAccessibleName(label3_->text());
    for (int i = 0; i < 3; ++i) text1_[i]->setAccessibleName(label1_[i]->text());
    for (auto& [i, c] : combos_) c->setAccessibleName(labels_[i]->text());
    for (int k = 0; k < 4; ++k)
        codes_[k]->setAccessibleName(labels_[k % 2 == 0 ? 3 : 4]->text() + QLatin1Char(' ') + T(k < 2 ? 20079 : 20080));
    contact_->setAccessibleName(labels_[5]->text());
}

void FrmXCH::fillChoiceLists()
{
    // Nothing these lists show can change while the modal editor is open (it edits
    // channels only), so they are filled once; the DCS lists alone hold 2048 rows.
    if (listsFilled_) return;
    listsFilled_ = true;
    const Codeplug& c = cp();
    fill(combos_[0], keyTexts({20053, 20054, 20055, 20056}));
    fill(combos_[1], keyTexts({20057, 20058, 20059, 20060}));
    fill(combos_[2], keyTexts({20061, 20062}));
    fill(combos_[3], keyTexts({20050, 20079, 20080}));
    fill(combos_[4], keyTexts({20050, 20079, 20080}));
    ComboModel m;
    ShowCBL_Person(m, c);
    ui::toWidget(m, combos_[6]);
    squelchTexts_ = keyTexts({20068, 20069, 20070, 20071, 20072});
    fill(combos_[9], keyTexts({20050, 20063, 20064, 20065}));
    ShowCBL_DTMFID(m, c);
    ui::toWidget(m, combos_[10]);
    ShowCBL_2ToneID(m, c);
    ui::toWidget(m, combos_[11]);
    ShowCBL_5ToneID(m, c);
    ui::toWidget(m, combos_[12]);
    fill(combos_[13], keyTexts({20050, 20073, 20074, 20075}));
    fill(combos_[14], numbers(0, 15));
    fill(combos_[15], keyTexts({20077, 20078}));
    ShowCBL_Scan(m, c);
    ui::toWidget(m, combos_[16]);
    ShowCBL_GCall(m, c);
    ui::toWidget(m, combos_[17]);
    // Position 0 is the first text, and positions 1–32 are the numbers themselves. positionField
    // stores the position as it is.
    fill(combos_[18], QStringList{T(20050)} + numbers(1, 32));
    for (int k = 0; k < 2; ++k) fill(codes_[k], CtcssChoiceTexts());
    for (int k = 2; k < 4; ++k) fill(codes_[k], DcsCodeTexts());
    QStringList decodes;
    for (int i = 0; i < Tone2DecodeCount; ++i)
        if (c.Tone2_Decodes[i].Valid > 0) decodes << QString::number(i + 1);
    fill(combos_[20], decodes);
    fill(combos_[21], keyTexts({29980, 29981, 29982}));
    fill(combos_[22], keyTexts({29980, 29985}));
    fill(combos_[23], keyTexts({29980, 29992, 29993}));
    fill(combos_[24], numbers(1, 8));
    ShowCBL_RomaZone(m, c, T(20050));
    ui::toWidget(m, combos_[25]);
    fill(combos_[27], ScramblerTexts(T(29980), T(29979)));
    fill(combos_[26], ScramblerFrequencyTexts());
    fill(combos_[28], keyTexts({29980, 29977, 29978}));
    fill(combos_[29], keyTexts({29980, 29976}));
    aesTexts_ = QStringList{T(29980)};
    QStringList usedKeys{T(29980)};
    // aesTexts_ has one row per key slot, so a row's position is an EMG_Key value. Combo 19 lists
    // only the non-zero ids. Example: slot ids 0 and 5 give aesTexts_ {first text, "0", "5"} and
    // the combo {first text, "5"}; choosing "5" stores EMG_Key 2.
    for (const EMG_Code32Data& k : c.EMG_Code32s) {
        aesTexts_ << QString::number(k.key_id);
        if (k.key_id != 0) usedKeys << QString::number(k.key_id);
    }
    fill(combos_[19], usedKeys);
    fill(combos_[30], keyTexts({299970, 299971, 299972}));
    fill(combos_[31], keyTexts({20086, 20087}));
    for (int i : {32, 33, 34}) fill(combos_[i], keyTexts({39006, 39007}));
    // Rows "1" to "100" and then T(29979) at position 100. Ext2 and Ext3 hold these positions.
    tone5Texts_ = numbers(1, 100) << T(29979);
    ShowCBL_5ToneID(m, c);
    QStringList used5;
    for (const ComboRow& r : m.rows) used5 << r.text;
    used5 << T(29979);
    fill(combos_[35], used5);
    fill(combos_[36], used5);
    // Combo 26 starts disabled. comboChanged enables it only when combo 27 shows T(29979).
    combos_[26]->setEnabled(false);
}

// at() throws for a field number that has no combo.
int FrmXCH::pos(int i) const { return combos_.at(i)->currentIndex(); }

// The row at a stored position, or row 0 for a position the list does not have.
void FrmXCH::showPos(QComboBox* c, int value)
{
    if (c->count() == 0) return;
    c->setCurrentIndex(value >= 0 && value < c->count() ? value : 0);
}

// The row with the text, or row 0 when no row has it.
void FrmXCH::showText(QComboBox* c, const QString& text)
{
    if (c->count() == 0) return;
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

void FrmXCH::showRecord()
{
    loading_ = true;
    // LoadChannel works from the codeplug row, or from the workspace's default channel in default
    // mode, and returns the editable copy together with the enabling flags.
    const ChannelLoad l = LoadChannel(cp(), ctx_.ws->DefaultCHData, row(), defaultMode());
    edit_ = l.edit;
    text3_->setText(l.name);
    text3_->setEnabled(defaultMode() || l.nameEnabled);
    frame1_->setEnabled(l.settingsEnabled);

    const FreqBoxes b = ShowFreqBoxes(edit_);
    text1_[0]->setText(b.rx);
    text1_[1]->setText(b.tx);
    text1_[2]->setText(b.correction);
    // Clears flags left over from the previous record, so a focus-out does not check values that
    // were only loaded.
    freqEdits_ = {};
    toneEdited_ = false;

    showPos(combos_[0], edit_.Type);
    // loading_ is set and resets is false, so applyType only enables controls and refills the
    // TX-permit list. edit_ stays as loaded.
    applyType(pos(0), false);
    // The plain position combos (the TX-permit list is the one of the type just shown).
    for (auto& [i, c] : combos_)
        if (i != 0) positionField(edit_, i, [this, c = c](auto v) { showPos(c, int(v)); });
    showPos(codes_[0], edit_.Dec_CTCSS);
    showPos(codes_[2], edit_.Dec_DCS);
    showPos(codes_[1], edit_.Enc_CTCSS);
    showPos(codes_[3], edit_.Enc_DCS);
    showToneCombos();
    showContact(ContactOfChannel(cp(), edit_.Call_ID));
    showText(combos_[6], GetPersonName(cp(), edit_.Own_ID));
    // Keeps the stored squelch source within the five squelchTexts_ rows. fillSquelchModeList
    // picks the row that shows it.
    squelchSource_ = edit_.SQLCON >= 0 && edit_.SQLCON < 5 ? edit_.SQLCON : 0;
    // These ids are stored from 0 and shown from 1: DTMFCode 0 shows "1". comboChanged subtracts
    // the 1 again.
    showText(combos_[10], QString::number(edit_.DTMFCode + 1));
    showText(combos_[11], QString::number(edit_.RPGRCODE_2T + 1));
    showText(combos_[12], QString::number(edit_.RPGRCODE_5T + 1));
    showText(combos_[16], GetScanName(cp(), edit_.ScanList));
    showText(combos_[17], GetGCallNameByNo(cp(), edit_.GroupID));
    // An EMG_Key outside the key slots shows the first row.
    const QString aes = edit_.EMG_Key >= 0 && edit_.EMG_Key < aesTexts_.size() ? aesTexts_[edit_.EMG_Key] : aesTexts_[0];
    showText(combos_[19], aes);
    showText(combos_[25], GetRomaZoneName(cp(), edit_.CurRoamZone, T(20050)));
    // A stored value past the list shows row 0's text, "1".
    auto tone5 = [&](Byte v) { return v < tone5Texts_.size() ? tone5Texts_[v] : tone5Texts_[0]; };
    showText(combos_[35], tone5(edit_.Ext2));   // Tone5Bot
    showText(combos_[36], tone5(edit_.Ext3));   // Tone5Eot
    applyAprsReport();
    showText(combos_[20], QString::number(edit_.R2ToneDecGroup));
    text2_->setText(ShowDefineCTCSS(edit_.Define_CTCSS));
    for (auto& [i, box] : checks_) checkField(edit_, i, [box = box](auto v) { box->setChecked(v > 0); });
    combos_[30]->setCurrentIndex(DmrModePosition(edit_));
    // Runs last, because its rows depend on the reverse check and on combos 3, 4 and 9, which are
    // all set above.
    fillSquelchModeList();
    loading_ = false;
}

void FrmXCH::afterLoad()
{
    loading_ = true;
    setNavigationVisible(!defaultMode());
    // The APRS combos 21–24 show only when initExt[8] is non-zero.
    const bool aprs = ctx_.initExt[8] != 0;
    for (int i = 21; i <= 24; ++i) {
        combos_[i]->setVisible(aprs);
        labels_[i]->setVisible(aprs);
    }
    // The TDMA-adaptive check shows only when ctx_.editionFlag is set.
    checks_[3]->setVisible(ctx_.editionFlag);
    const int bandMode = ctx_.ws->band.BandMode;
    const bool noScrambler = bandMode == 3 || bandMode == 7 || bandMode == 18;
    for (int i : {18, 26, 27}) {
        combos_[i]->setVisible(!noScrambler);
        labels_[i]->setVisible(!noScrambler);
    }
    // The enabling follows the channel type shown, signal and encryption included.
    applyType(pos(0), false);
    // Repeats the rule of the name's textChanged handler, since setText emits no signal when the
    // loaded name equals the old one.
    setSaveEnabled(!RTrimNull(text3_->text()).isEmpty());
    loading_ = false;
}

// ---------------------------------------------------------------- dependent rules

void FrmXCH::applyType(int type, bool resets)
{
    const TypeEnabling e = EnableByChannelType(type, pos(9), combos_[27]->currentText() == T(29979),
                                               cp().OptionalEx.DigiEmgKind, edit_.EMG_Key, ctx_.initExt[9] != 0);
    // resets is true only for user edits, and loading_ keeps edit_ unchanged during a load even
    // then.
    if (resets && e.resetBandwidth) {
        combos_[2]->setCurrentIndex(0);
        if (!loading_) edit_.WN = 0;
    }
    // The signal is reset only when it is not already 0. The squelch rows depend on pos(9), so the
    // list is rebuilt.
    if (resets && e.resetSignal && pos(9) != 0) {
        combos_[9]->setCurrentIndex(0);
        if (!loading_) {
            edit_.RPGA = 0;
            fillSquelchModeList();
        }
    }
    for (auto [id, on] : e.enabled)
        if (QWidget* w = control(id)) w->setEnabled(on);
    fillTxPermitList(type);
}

void FrmXCH::fillTxPermitList(int type)
{
    QComboBox* c = combos_[7];
    const int p = c->currentIndex();
    labels_[7]->setText(T(TxPermitLabelKey(type)));
    c->setAccessibleName(labels_[7]->text());
    QStringList rows;
    for (int k : TxPermitKeys(type)) rows << T(k);
    fill(c, rows);
    // The old position is kept when the new list has it, and row 0 is used otherwise: position 2
    // against a two-row list gives 0. On the first fill the combo is empty, p is -1 and nothing is
    // kept.
    if (p >= 0) {
        c->setCurrentIndex(p < c->count() ? p : 0);
        if (!loading_) edit_.RepLock = Integer(c->currentIndex());
    }
}

void FrmXCH::showToneCombos()
{
    // Each type combo shows at most one code combo: position 1 shows its CTCSS list and position 2
    // its DCS list. Position 0 shows none.
    for (QComboBox* c : codes_) c->setVisible(false);
    if (pos(3) == 1) codes_[0]->setVisible(true);
    if (pos(3) == 2) codes_[2]->setVisible(true);
    if (pos(4) == 1) codes_[1]->setVisible(true);
    if (pos(4) == 2) codes_[3]->setVisible(true);
}

void FrmXCH::applySignalIDs(int signal)
{
    for (auto [id, on] : EnableSignalIDs(signal)) control(id)->setEnabled(on);
}

void FrmXCH::applyAprsReport()
{
    for (auto [id, on] : EnableAprsReport(pos(23))) control(id)->setEnabled(on);
}

void FrmXCH::fillSquelchModeList()
{
    QComboBox* c = combos_[8];
    // squelchRows_ maps each list position to an index into squelchTexts_. It depends on the
    // reverse check, the two tone types and the signal.
    squelchRows_ = SquelchModeRows(checks_[1]->isChecked(), pos(3), pos(4), pos(9));
    QStringList rows;
    for (int r : squelchRows_) rows << squelchTexts_[r];
    fill(c, rows);
    int shown = 0;
    // Shows the row of the current source, or row 0 when the new rows lack it. Example: source 3
    // with rows {0, 1, 2} shows row 0. After an edit, SQLCON then becomes 0.
    for (std::size_t k = 0; k < squelchRows_.size(); ++k)
        if (squelchRows_[k] == squelchSource_) shown = int(k);
    c->setCurrentIndex(shown);
    if (!loading_) {
        squelchSource_ = squelchRows_[std::size_t(shown)];
        edit_.SQLCON = Integer(squelchSource_);
    }
}

// ---------------------------------------------------------------- edits

void FrmXCH::comboChanged(int i)
{
    if (loading_) return;
    const int p = pos(i);
    const QString t = combos_[i]->currentText();
    // Reads the number shown in the combo and subtracts minus from it. Text that is not a number
    // gives 0.
    auto number = [&](int minus) {
        double v = 0;
        return Integer(IsNumericText(t, &v) ? int(v) - minus : 0);
    };
    CHData& c = edit_;
    // For the position combos, the row position is written into the field, converted to the
    // field's own type.
    positionField(c, i, [p](auto& v) { v = std::remove_reference_t<decltype(v)>(p); });
    switch (i) {
    case 0: applyType(p, true); break;
    case 3:
    case 4: showToneCombos(); break;
    case 6: c.Own_ID = Integer(GetPersonIndexByName(cp(), t, 0)); break;
    case 8:
        // The position is checked before use. When no row is selected, the previous source is
        // kept.
        if (p >= 0 && p < int(squelchRows_.size())) squelchSource_ = squelchRows_[std::size_t(p)];
        c.SQLCON = Integer(squelchSource_);
        break;
    case 9:
        // Signal ids are enabled only when the signal combo is enabled. applyType then runs again,
        // because the type's enabling depends on the signal.
        if (combos_[9]->isEnabled()) applySignalIDs(p);
        applyType(pos(0), true);
        break;
    case 10: c.DTMFCode = number(1); break;
    case 11: c.RPGRCODE_2T = number(1); break;
    case 12: c.RPGRCODE_5T = number(1); break;
    // A scan-list name that is not found stores 255. A contact name that is not found stores 0.
    case 16: c.ScanList = Integer(GetScanIndexByName(cp(), t, 255)); break;
    case 17: c.GroupID = Integer(GetGCallNoByName(cp(), t, 0)); break;
    case 19: {
        // indexOf gives -1 for a text it does not find, and this stores 0, the first row.
        c.EMG_Key = Integer(std::max<qsizetype>(0, aesTexts_.indexOf(t)));
        // The multiple-key and random-key combos are enabled only for DigiEmgKind 1 with a key
        // chosen.
        const bool keys = cp().OptionalEx.DigiEmgKind == 1 && c.EMG_Key > 0;
        combos_[32]->setEnabled(keys);
        combos_[33]->setEnabled(keys);
        break;
    }
    case 20: c.R2ToneDecGroup = number(0); break;
    case 23: applyAprsReport(); break;
    case 27: combos_[26]->setEnabled(t == T(29979)); break;
    case 28:
        SetTxInterrupt(c, p);
        // The view keeps TX interrupt and duplicate call exclusive: a non-zero interrupt clears
        // check 13, and checkChanged resets combo 28 the other way round.
        if (p != 0) checks_[13]->setChecked(false);
        break;
    case 30: SetDmrMode(c, p); break;
    case 35: c.Ext2 = Byte(std::max<qsizetype>(0, tone5Texts_.indexOf(t))); break;   // Tone5Bot
    case 36: c.Ext3 = Byte(std::max<qsizetype>(0, tone5Texts_.indexOf(t))); break;   // Tone5Eot
    default: break;
    }
    // The squelch rows depend on both tone types and the signal, so they are rebuilt after any of
    // these three changes.
    if (i == 3 || i == 4 || i == 9) fillSquelchModeList();
}

void FrmXCH::codeChanged(int i)
{
    // The position is stored as it is, in the field of the combo's list: 0 and 1 CTCSS decode and
    // encode, 2 and 3 DCS.
    const Integer p = Integer(codes_[i]->currentIndex());
    switch (i) {
    case 0: edit_.Dec_CTCSS = p; break;
    case 1: edit_.Enc_CTCSS = p; break;
    case 2: edit_.Dec_DCS = p; break;
    case 3: edit_.Enc_DCS = p; break;
    default: break;
    }
}

void FrmXCH::checkChanged(int i)
{
    const bool on = checks_[i]->isChecked();
    switch (i) {
    case 1:
        SetReverse(edit_, on);
        // Reverse and talk-around are kept exclusive in the view. Turning either one on clears the
        // other box.
        if (on) checks_[7]->setChecked(false);
        fillSquelchModeList();
        break;
    case 7:
        SetTalkAround(edit_, on);
        if (on && checks_[1]->isChecked()) {
            checks_[1]->setChecked(false);
            fillSquelchModeList();
        }
        break;
    case 13:
        SetDuplicateCall(edit_, on);
        if (on) combos_[28]->setCurrentIndex(0);
        break;
    case 2:
    // Checks 2 and 10 are hidden and display their field only. A click, if one ever came, writes
    // nothing.
    case 10: break;   // shown only
    default: checkField(edit_, i, [on](auto& v) { v = on ? 1 : 0; }); break;
    }
}

void FrmXCH::checkFreqBoxes()
{
    if (!freqEdits_.any()) return;
    // The flags are copied and cleared before the check, so a focus-out caused by the warning box
    // below finds no flags and returns at once.
    const FreqEdits edits = freqEdits_;
    freqEdits_ = {};
    bool warned = false;
    const FreqBoxes out = CheckFreqBoxes(edit_, {text1_[0]->text(), text1_[1]->text(), text1_[2]->text()}, edits,
                                         ctx_.ws->band, &warned);
    text1_[0]->setText(out.rx);
    text1_[1]->setText(out.tx);
    text1_[2]->setText(out.correction);
    // Once the check has set a duplex offset, the talk-around box is cleared.
    if (edit_.Dup > 0) checks_[7]->setChecked(false);
    if (warned) shell::ask(this, QMessageBox::Warning, T(2001), QMessageBox::Ok);
}

void FrmXCH::checkCustomTone()
{
    if (!toneEdited_) return;
    toneEdited_ = false;
    // The text is normalised first, and the stored value is taken from the normalised text.
    text2_->setText(Check_DefindCTCSS(text2_->text()));
    edit_.Define_CTCSS = DefineCTCSSValue(text2_->text());
}

bool FrmXCH::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == text1_[0] || o == text1_[1] || o == text1_[2]) checkFreqBoxes();
        else if (o == text2_) checkCustomTone();
    } else if (o == text3_ && e->type() == QEvent::FocusIn) {
        // A name box that is empty on entry gets the default name for row() - 1.
        if (RTrimNull(text3_->text()).isEmpty()) text3_->setText(GetDefaultCHName(cp(), row() - 1));
    }
    // Every event still goes on to the base class, so nothing is swallowed here.
    return RecordEditor::eventFilter(o, e);
}

void FrmXCH::normaliseBoxes()
{
    // Runs both pending checks in one call, for points where no focus-out has happened yet.
    checkFreqBoxes();
    checkCustomTone();
}

// ---------------------------------------------------------------- contact

void FrmXCH::showContact(const ContactChoice& c)
{
    contactChoice_ = c;
    contact_->setText(c.name);
    contact_->setToolTip(ContactTooltip(c));
}

void FrmXCH::chooseContact()
{
    // The picker opens on the current contact. Its false argument is passed as it is.
    FrmContactSel picker(cp(), false, contactChoice_, this);
    if (ctx_.applyFont) ctx_.applyFont(&picker);
    shell::execModal(picker);
    // A picker closed without a choice leaves the button and edit_ unchanged.
    if (!picker.done()) return;
    showContact(picker.choice());
    edit_.Call_ID = Long(picker.choice().index);
}

// ---------------------------------------------------------------- storing

bool FrmXCH::saveRecord()
{
    if (defaultMode()) {
        // The default channel is kept in the workspace even when writing it to file fails. The
        // failure only gives a warning.
        ctx_.ws->DefaultCHData = StoreDefaultChannel(cp(), text3_->text(), edit_);
        if (!SaveDefaultCH(ctx_.ws->DefaultCHData)) shell::ask(this, QMessageBox::Warning, T(99150), QMessageBox::Ok);
        return true;   // Previous and Next are hidden: the dialog closes
    }
    const ChannelSaveResult r = SaveChannel(cp(), row(), text3_->text(), edit_, ctx_.sameName, ctx_.redrawGrid);
    // A non-zero message key means the save was refused. refuse shows the message, and returning
    // false keeps the editor on the record.
    if (const int key = ChannelSaveMessage(r)) {
        refuse(key);
        return false;
    }
    return true;
}

} // namespace velmo::editors
