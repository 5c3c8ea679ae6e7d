/*
 * Shows a frameless dialog with which staff copy records between the local database and the head
 * office for a range of dates. Tick boxes choose the tables: the download handler reads eight of
 * them and the start-date box, the upload handler just three. Each handler walks its boxes in step
 * with the list from DownloadTables or UploadTables, passes the two dates on and ends with a
 * summary message. The transfers are called straight from the click handlers, so the label and the
 * gauge are repainted explicitly.
 */
#include "localdb/ui/u691ser_dn.h"

#include "engine/uKV_DataModule.h"
#include "localdb/ManualTransfer.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/PosDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace {

const QString kFont = QStringLiteral("NanumGothic");

// The constructor sets the boxes 190 apart across (24, 214, 404) and 44 down (124, 168, 212, 256),
// which at 170 by 40 leaves gaps of 20 and 4.
QCheckBox* Box(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(left, top, 170, 40);
    box->setFont(QFont(kFont, 13));
    return box;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(QFont(kFont, 14, QFont::Bold));
    button->setStyleSheet(QStringLiteral("QPushButton { background: #3d5a80; color: white; border-radius: 6px; }"
                                         "QPushButton:pressed { background: #293d59; }"));
    return button;
}

// Completion only when every ticked table came down and something came: a
// head office that is down or has nothing for the range is no finished download.
QString DownloadMessage(const QStringList& received, const QStringList& failed, int total)
{
    // Any failed table makes this a failure message, even when others came down: with 매출 at 3 rows
    // and 결제 failed it reads "자료다운 실패: 결제", then "받음 매출 3건". received is empty when just the
    // start-date box was ticked, so a total of 0 is not reported as missing data then.
    QString message;
    if (!failed.isEmpty())
        message = QStringLiteral("자료다운 실패: ") + failed.join(QStringLiteral(", "));
    else if (!received.isEmpty() && total == 0)
        message = QStringLiteral("받은 자료가 없습니다.");
    else
        message = QStringLiteral("자료다운 완료");
    if (!received.isEmpty())
        message += QStringLiteral("\r받음 ") + received.join(QStringLiteral(", "));
    return message;
}

} // namespace

// The widgets are children of the dialog, which deletes them with itself. The dates are left to
// showEvent, so that they are set at each opening and not once here.
TF691ser_dn::TF691ser_dn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F691ser_dn"));
    setWindowTitle(QStringLiteral("자료다운"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(640, 520);
    setStyleSheet(QStringLiteral("QDialog#F691ser_dn { background: #e9eef5; border: 2px solid #3d4b60; }"));

    auto* title = new QLabel(QStringLiteral("자료다운"), this);
    title->setGeometry(24, 14, 300, 40);
    title->setFont(QFont(kFont, 20, QFont::Bold));

    auto* from = new QLabel(QStringLiteral("기간"), this);
    from->setGeometry(24, 70, 60, 36);
    from->setFont(QFont(kFont, 13, QFont::Bold));
    const auto picker = [this](const QString& name, int left) {
        auto* edit = new QDateEdit(this);
        edit->setObjectName(name);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        edit->setGeometry(left, 70, 160, 36);
        edit->setFont(QFont(kFont, 13));
        return edit;
    };
    DtPickerfr = picker(QStringLiteral("DtPickerfr"), 90);
    auto* dash = new QLabel(QStringLiteral("~"), this);
    dash->setGeometry(258, 70, 20, 36);
    DtPickerto = picker(QStringLiteral("DtPickerto"), 280);

    chk_F4100 = Box(this, QStringLiteral("chk_F4100"), QStringLiteral("매출"), 24, 124);
    chk_F4101 = Box(this, QStringLiteral("chk_F4101"), QStringLiteral("매출상세"), 214, 124);
    chk_F4102 = Box(this, QStringLiteral("chk_F4102"), QStringLiteral("결제"), 404, 124);
    // No table comes down behind this box: it is kept for "전체선택" but not shown.
    chk_F4103 = Box(this, QStringLiteral("chk_F4103"), QString(), 24, 168);
    chk_F4103->hide();
    chk_F4104 = Box(this, QStringLiteral("chk_F4104"), QStringLiteral("배달/예약"), 214, 168);
    chk_F4105 = Box(this, QStringLiteral("chk_F4105"), QStringLiteral("쿠폰할인"), 404, 168);
    chk_F4600 = Box(this, QStringLiteral("chk_F4600"), QStringLiteral("시재/마감"), 24, 212);
    chk_F6200 = Box(this, QStringLiteral("chk_F6200"), QStringLiteral("지출"), 214, 212);
    chk_F0100 = Box(this, QStringLiteral("chk_F0100"), QStringLiteral("고객"), 404, 212);
    chk_start = Box(this, QStringLiteral("chk_start"), QStringLiteral("시작일"), 24, 256);
    Chk_all = Box(this, QStringLiteral("Chk_all"), QStringLiteral("전체선택"), 404, 256);
    // clicked, unlike toggled, is not emitted when code calls setChecked, so this runs only for a
    // press on the box.
    connect(Chk_all, &QCheckBox::clicked, this, [this] { Chk_allClick(); });

    Gauge_Process = new QProgressBar(this);
    Gauge_Process->setObjectName(QStringLiteral("Gauge_Process"));
    Gauge_Process->setRange(0, 100);
    Gauge_Process->setValue(0);
    Gauge_Process->setGeometry(24, 320, 592, 30);
    lb_down = new QLabel(this);
    lb_down->setObjectName(QStringLiteral("lb_down"));
    lb_down->setGeometry(24, 356, 592, 30);
    lb_down->setFont(QFont(kFont, 13));

    btn_Addresscheck = Button(this, QStringLiteral("btn_Addresscheck"), QStringLiteral("다    운"), {24, 420, 180, 70});
    btn_Upload = Button(this, QStringLiteral("btn_Upload"), QStringLiteral("서버로 up"), {230, 420, 180, 70});
    btn_Close = Button(this, QStringLiteral("btn_Close"), QStringLiteral("닫  기"), {436, 420, 180, 70});
    btn_Close->setProperty("Tag", 605);
    connect(btn_Addresscheck, &QPushButton::clicked, this, [this] { btn_AddresscheckClick(); });
    connect(btn_Upload, &QPushButton::clicked, this, [this] { btn_UploadClick(); });
    connect(btn_Close, &QPushButton::clicked, this, [this] {
        LogPress(btn_Close->text());
        reject();
    });
}

// The boxes that "전체선택" switches, the hidden chk_F4103 included and Chk_all itself left out. The
// transfer handlers keep their own shorter arrays, because those must match the table lists by
// position.
std::array<QCheckBox*, 10> TF691ser_dn::Boxes() const
{
    return {chk_F4100, chk_F4101, chk_F4102, chk_F4103, chk_F4104,
            chk_F4105, chk_F4600, chk_F6200, chk_F0100, chk_start};
}

void TF691ser_dn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Returning here keeps the range the staff chose; only a show by the program resets
    // both dates to today.
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    DtPickerfr->setDate(today);
    DtPickerto->setDate(today);
}

void TF691ser_dn::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF691ser_dn:") + caption);
}

void TF691ser_dn::SetProgress(int percent)
{
    Gauge_Process->setValue(percent);
    // Paints at once: a transfer occupies the event loop, so an ordinary update would not appear
    // until the handler returned.
    Gauge_Process->repaint();
}

void TF691ser_dn::Chk_allClick()
{
    const bool on = Chk_all->isChecked();
    for (QCheckBox* box : Boxes())
        box->setChecked(on);
    Chk_all->setText(on ? QStringLiteral("전체해제") : QStringLiteral("전체선택"));
}

void TF691ser_dn::btn_AddresscheckClick()
{
    LogPress(btn_Addresscheck->text());
    // ticks[k] selects tables[k], so this order must match DownloadTables(), which needs at least
    // eight entries. chk_F4103 has no place here, so index 3 is chk_F4104. A new table goes into
    // both lists at the same position.
    const std::array<QCheckBox*, 8> ticks{chk_F4100, chk_F4101, chk_F4102, chk_F4104,
                                          chk_F4105, chk_F4600, chk_F6200, chk_F0100};
    const QVector<TDownloadTable>& tables = DownloadTables();
    QStringList received;
    QStringList failed;
    int total = 0;
    for (int k = 0; k < int(ticks.size()); ++k) {
        if (!ticks[k]->isChecked())
            continue;
        const QString name = ticks[k]->text();   // the staff's name of the table, as on its box
        lb_down->setText(name + QStringLiteral(" 다운중...."));
        lb_down->repaint();
        SetProgress(0);
        // An empty result means the table failed, while 0 means it was fetched without rows. A
        // table with 0 rows therefore lands in received, as in "매출 0건", and adds nothing to total.
        const std::optional<int> rows =
            DownloadTable(*DM, tables[k], DtPickerfr->date(), DtPickerto->date(), [this](int p) { SetProgress(p); });
        if (!rows) {
            failed << name;
            continue;
        }
        received << QStringLiteral("%1 %2건").arg(name).arg(*rows);
        total += *rows;
    }
    if (chk_start->isChecked()) {
        // InsertStartDate reports failure by an exception, not by its result. It runs after the
        // table loop, so a failure here does not keep the ticked tables from being downloaded.
        try {
            InsertStartDate(*DM);
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF691ser_dn.updatestartdate Error:") + QString::fromUtf8(e.what()));
            PosDialog(QStringLiteral("시작일을 저장하지 못했습니다.\r") + QString::fromUtf8(e.what()), dtOK);
            return;
        }
    }
    PosDialog(DownloadMessage(received, failed, total), dtOK);
    lb_down->clear();
}

void TF691ser_dn::btn_UploadClick()
{
    LogPress(btn_Upload->text());
    // Only these boxes count for an upload; ticks on the others are ignored. As in the download,
    // the positions must match those in UploadTables().
    const std::array<QCheckBox*, 3> ticks{chk_F4100, chk_F4101, chk_F4102};
    const QVector<TUploadTable>& tables = UploadTables();
    TUploadCounts total;
    QStringList unread;
    for (int k = 0; k < int(ticks.size()); ++k) {
        if (!ticks[k]->isChecked())
            continue;
        lb_down->setText(ticks[k]->text() + QStringLiteral(" 올리는중...."));
        lb_down->repaint();
        SetProgress(0);
        const TUploadCounts c =
            UploadTable(*DM, tables[k], DtPickerfr->date(), DtPickerto->date(), [this](int p) { SetProgress(p); });
        total.sent += c.sent;
        total.refused += c.refused;
        total.failed += c.failed;
        // The counts of a table whose read failed are still added above; its name is kept so that
        // the message can tell it from one with nothing to send.
        if (c.readFailed)
            unread << ticks[k]->text();
    }
    // Rows the head office holds already are not an alarm: they are named so.
    QString message = QStringLiteral("자료UP 완료\r보냄 %1건, 본사에 이미 있음 %2건, 실패 %3건")
                          .arg(total.sent).arg(total.refused).arg(total.failed);
    if (!unread.isEmpty())
        message += QStringLiteral("\r로컬 자료를 읽지 못했습니다: ") + unread.join(QStringLiteral(", "));
    PosDialog(message, dtOK);
    lb_down->clear();
}
