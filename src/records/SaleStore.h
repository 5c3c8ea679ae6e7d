#pragma once
// Storing a finished sale: TDM::EndSale, TDM::StoreSaleMst and
// TDM::StoreSaleMstA (declared with TDM). Beside them, the gift-certificate
// row they send and the seam through which a store gives the sale screen back.
#include <QString>

#include <functional>

// One gift certificate sold with the sale, as the gift-certificate procedure
// receives it: "^" and 13 values separated by "," without blanks, texts in
// single quotes with each quote inside doubled, numbers bare.
struct TGiftCertificateRow {
    QString companyCode;
    QString storeCode;
    int rowNo = 0;            // within this sale, from 1
    QString certificate;      // VTB_F4400.TIBAR
    QString memberKey;        // vtb_MST.MBR_PK
    qint64 amount = 0;        // VTB_F4400.TIAMT
    QString saleBarcode;      // read back after the store
    QString posId;
    QString saleDate;         // the business date, yyyyMMdd
    qint64 saleNumber = 0;    // read back after the store
    QString uid;              // gConfig.CnUserID
};
QString GiftCertificateRowText(const TGiftCertificateRow& row);

// The sale screen installs what enables it again; every store attempt calls
// EnableSaleScreen at its end, whatever the outcome. Nothing is installed by
// default (the core runs without screens).
void InstallSaleScreenEnabler(std::function<void()> enable);
void EnableSaleScreen();
