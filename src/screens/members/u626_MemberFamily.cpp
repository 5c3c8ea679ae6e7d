// The member's family rows: six rows of relation, name, sex, birth date,
// calendar and phone, loaded from and stored at the head office. Sex,
// calendar and birth date left blank are stored empty (NULL) and shown blank:
// the birth date's picker shows its lowest date as a blank field.
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "screens/members/MemberInputs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <exception>

namespace {

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

QString BillText(const char* field)
{
    return DM->vtb_MST.FieldByName(QString::fromLatin1(field)).AsString();
}

// The list row of a stored one-letter code (first, second), none when blank.
int CodeIndex(const QString& code, QStringView first, QStringView second)
{
    return code == first ? 0 : code == second ? 1 : -1;
}

// The stored code of a two-row list's choice; empty when nothing is chosen.
QString ChosenCode(const QComboBox* list, const char* first, const char* second)
{
    const int index = list->currentIndex();
    return index == 0 ? QString::fromLatin1(first) : index == 1 ? QString::fromLatin1(second) : QString();
}

QString BirthText(const QDateEdit* picker)
{
    return picker->date() == picker->minimumDate() ? QString() : picker->date().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

void TF626_Member::ClearFamily()
{
    for (int row = 0; row < 6; ++row) {
        const QSignalBlocker a(edt_FaName[row]), b(edt_FaPhone[row]), c(cbx_Relt[row]), d(cbx_FaSex[row]),
            e(cbx_Lunar[row]), f(dtp_FaBirth[row]);
        edt_FaName[row]->clear();
        edt_FaPhone[row]->clear();
        cbx_Relt[row]->setCurrentIndex(-1);
        cbx_FaSex[row]->setCurrentIndex(-1);
        cbx_Lunar[row]->setCurrentIndex(-1);
        dtp_FaBirth[row]->setDate(dtp_FaBirth[row]->minimumDate());
        baEdt[row] = false;
        iaSeq[row] = -1;
    }
}

void TF626_Member::FillFamilyRow(int row, const TRowSet& rows)
{
    const auto f = [&rows](const char* name) { return rows.FieldByName(QString::fromLatin1(name)).AsString(); };
    const QSignalBlocker a(edt_FaName[row]), b(cbx_Relt[row]), c(cbx_FaSex[row]), d(cbx_Lunar[row]), e(dtp_FaBirth[row]);
    edt_FaName[row]->setText(f("AFSUNG"));
    edt_FaPhone[row]->setText(f("AFMOBI"));   // formatted by its change handler
    cbx_Relt[row]->setCurrentIndex(cbx_Relt[row]->findText(f("AFRELA")));
    cbx_Lunar[row]->setCurrentIndex(CodeIndex(f("AFYMGU1"), u"S", u"L"));
    const TDateParts birth = DateParts(f("AFBIDT"));
    const QDate born(birth.year.toInt(), birth.month.toInt(), birth.day.toInt());
    dtp_FaBirth[row]->setDate(born.isValid() ? born : dtp_FaBirth[row]->minimumDate());
    cbx_FaSex[row]->setCurrentIndex(CodeIndex(f("AFSEX"), u"M", u"F"));
    iaSeq[row] = rows.FieldByName(QStringLiteral("AFSEQ")).AsInteger();
    baEdt[row] = false;
}

bool TF626_Member::FillFamilyInfo()
{
    try {
        const QString key = BillMember();
        if (key.isEmpty())
            return true;
        TRowSet rows = DM->ServerProc(QStringLiteral("GP_SELECT_F0110_FAMILY"),
                                      {Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode),
                                       Param(QStringLiteral("@a_buut"), BillText("STORECODE")),
                                       Param(QStringLiteral("@a_adnb"), key)});
        ClearFamily();
        int row = 0;
        for (rows.First(); !rows.Eof() && row < 6; rows.Next(), ++row)
            FillFamilyRow(row, rows);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.FillFamilyInfo Error.") + ErrorText(e));
        return false;
    }
}

// Rows stored before are sent again (an emptied name removes the row), new
// rows when something was entered. Each answer gives the row's sequence, so
// a second save replaces what the first one stored.
bool TF626_Member::StoreFamilyInfo()
{
    try {
        const QString key = BillMember();
        for (int row = 0; row < 6; ++row) {
            if (iaSeq[row] <= 0 && !baEdt[row])
                continue;
            const bool remove = iaSeq[row] > 0 && edt_FaName[row]->text().isEmpty();
            const TRowSet answer = DM->ServerProc(
                QStringLiteral("GP_UPSERT_F0110_POS_FAMILY"),
                {Param(QStringLiteral("@AFCMCD"), gConfig.CompanyCode), Param(QStringLiteral("@AFBUUT"), BillText("STORECODE")),
                 Param(QStringLiteral("@AFADNB"), key), Param(QStringLiteral("@AFSEQ"), iaSeq[row]),
                 Param(QStringLiteral("@AFSEX"), ChosenCode(cbx_FaSex[row], "M", "F")),
                 Param(QStringLiteral("@AFRELA"), cbx_Relt[row]->currentText()),
                 Param(QStringLiteral("@AFSUNG"), edt_FaName[row]->text()),
                 Param(QStringLiteral("@AFBIDT"), BirthText(dtp_FaBirth[row])),
                 Param(QStringLiteral("@AFYMGU1"), ChosenCode(cbx_Lunar[row], "S", "L")),
                 Param(QStringLiteral("@AFWEDT"), QString()), Param(QStringLiteral("@AFYMGU2"), QString()),
                 Param(QStringLiteral("@AFMOBI"), edt_FaPhone[row]->text()),
                 Param(QStringLiteral("@AFWORK"), gConfig.CnUserID), Param(QStringLiteral("@AFPGID"), QStringLiteral("F626_Member")),
                 Param(QStringLiteral("@OPTION"), remove ? 1 : 0)});
            iaSeq[row] = answer.IsEmpty() ? -1 : answer.FieldByName(QStringLiteral("AFSEQ")).AsInteger();
            if (iaSeq[row] == 0)
                iaSeq[row] = -1;
            baEdt[row] = false;
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.StoreFamilyInfo Error.") + ErrorText(e));
        return false;
    }
}
