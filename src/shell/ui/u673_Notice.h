#pragma once
// One notice of the head office, chosen from the sale screen's notice lines:
// its page on the notice web site (the setting NoticeSite) shown in a
// browser that follows no link, and the store's read confirmation sent to
// the head office. Made for each opening, shown modally and freed.
#include <QDialog>

class QPushButton;
class QTextBrowser;

class TF673_Notice : public QDialog {
    Q_OBJECT
public:
    explicit TF673_Notice(QWidget* parent = nullptr);

    QTextBrowser* EmbeddedWB1;
    QPushButton* TavroTrnBtn1;   // close
    int piOpt = 0;               // the notice number, set before Load

    // Reads the notice, shows its page and confirms the reading. False, with
    // the reason logged and a message shown, when the head office cannot be
    // asked (offline): the window is then not to be shown.
    bool Load();
    // The page's address for the notice; empty without a notice site.
    QString PageUrl() const;
};

// Opens the notice `number` modally over parent, unless Load fails.
void ShowNotice(QWidget* parent, int number);
