#pragma once
// The staff notice board ("직원 게시판") that the company's stores share at
// the head office: read the posts addressed to this store, write first posts
// and replies for chosen branches, closing posts, change and delete one's own
// posts with the writer password, and look at a post's attachment. The
// head office keeps the posts and the password verifiers and checks rights,
// author and password again; the terminal keeps nothing.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QWidget;

class TF639_MemberNotice : public QDialog {
    Q_OBJECT
public:
    explicit TF639_MemberNotice(QWidget* parent = nullptr);

    enum {
        tagInquiry = 1, tagNew, tagChange, tagDelete, tagReply, tagSave, tagCancel, tagOpen, tagCloseViewer,
        tagUp1, tagDown1, tagJijemUp, tagJijemDown, tagClose
    };
    enum { moNew = 1, moChange = 2, moDeleted = 3, moReply = 4 };
    static constexpr int kReplySeq = 99999;

    TTavroGrid* grid_MemberNotice1;
    TVirtualTable cds_F4503_s{QStringLiteral("cds_F4503_s")};
    TTavroGrid* grid_JijemAll;
    TVirtualTable VIR_TABLE{QStringLiteral("VIR_TABLE")};
    QCheckBox* CHK_ALL;
    QLineEdit* EDT_WRITER;
    QLineEdit* EDT_PASSWORD;
    QLineEdit* edt_Title;
    QCheckBox* chk_magam;
    QPlainTextEdit* Memo1;
    QPushButton* BTN_OPEN;     // its caption is the attachment's name
    QDateEdit* IDATE;
    QWidget* PNN_ROUTE;        // the attachment viewer
    QTextBrowser* EmbeddedWB1;
    QPushButton* TavroImgBtn1;
    QPushButton* BTN_INQUIRY;
    QPushButton* btn_NEW;
    QPushButton* btn_CHANGE;
    QPushButton* BTN_DELETE;
    QPushButton* BTN_REPLY;
    QPushButton* btn_SAVE;
    QPushButton* BTN_CAN;
    QPushButton* btnClose;

    int pi_option = 0;
    int Numb = 0;
    int seq = 0;
    bool CanRead = false, CanWrite = false, CanDelete = false;

    void ButtonClick(QPushButton* button);
    // Touching a post of the list / a branch (tests call them after moving the cursor).
    void grid_MemberNotice1MouseUp();
    void grid_JijemAllCellClick();
    // The target stores of a save: the chosen branches, the own store added.
    QString TargetList() const;

    // Closes the on-screen keyboard with the board.
    void done(int r) override;

  protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ReadRights();
    void ListRead();
    void BranchReload();
    void Browsing(bool on);
    void ClearEditor();
    bool HasPost() const;
    QString PostField(const QString& name) const;
    bool Save();
    bool Delete();
    void OpenAttachment();
    void CHK_ALLClick();
};
