#pragma once
// An earlier layout of the course choice (TF612_CourceModify) that start-up
// still creates and nothing shows; creating it writes its click-trail line.
#include <QDialog>

class TF619_ADDPRICE : public QDialog {
    Q_OBJECT
public:
    explicit TF619_ADDPRICE(QWidget* parent = nullptr);
};
