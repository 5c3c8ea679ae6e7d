-- The last number drawn per company, barcode group and year.
CREATE TABLE F0190 (
    BNCMCD VARCHAR(4) NOT NULL,
    BNBARGR VARCHAR(2) NOT NULL,
    BNYEAR VARCHAR(4) NOT NULL,
    BNNUMB INTEGER NOT NULL,
    PRIMARY KEY (BNCMCD, BNBARGR, BNYEAR)
);

-- The sale batches the terminals send from their logs, one per company,
-- store, date, terminal and number, with the time they arrived.
CREATE TABLE TBLSALELOG (
    TLCMCD VARCHAR(4) NOT NULL,
    TLBUUT VARCHAR(4) NOT NULL,
    TLDATE VARCHAR(8) NOT NULL,
    TLPOID VARCHAR(2) NOT NULL,
    TLNUMB INTEGER NOT NULL,
    TLDATA TEXT,
    TLLADT TIMESTAMP,
    TLRCDT TIMESTAMP,
    PRIMARY KEY (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB)
);
