-- Member-barcode messages. The company's registered sender number (the head
-- office sends from it, never from a number a terminal names); the barcode
-- numbers given out to members; the message requests recorded for sending
-- (MRSTAT 0 waiting, 1 sent), each to the member's stored mobile.
CREATE TABLE HO_SMS_SENDER (
    SSCMCD VARCHAR(4) NOT NULL,
    SSFROM VARCHAR(20) NOT NULL,
    PRIMARY KEY (SSCMCD)
);
CREATE TABLE HO_MEMBER_BARCODE (
    MBCMCD VARCHAR(4) NOT NULL,
    MBADNB VARCHAR(8) NOT NULL,
    MBBAR VARCHAR(40) NOT NULL,
    MBBUUT VARCHAR(4),
    MBWORK VARCHAR(8),
    MBPGID VARCHAR(40),
    MBLADT TIMESTAMP,
    PRIMARY KEY (MBCMCD, MBBAR)
);
CREATE TABLE HO_MMS_REQUEST (
    MRCMCD VARCHAR(4) NOT NULL,
    MRSEQ INTEGER NOT NULL,
    MRBUUT VARCHAR(4),
    MRADNB VARCHAR(8),
    MRMSGTYPE VARCHAR(1),
    MRTOHP VARCHAR(30),
    MRFROMHP VARCHAR(20),
    MRBAR VARCHAR(40),
    MRSTAT SMALLINT,
    MRLADT TIMESTAMP,
    PRIMARY KEY (MRCMCD, MRSEQ)
);
