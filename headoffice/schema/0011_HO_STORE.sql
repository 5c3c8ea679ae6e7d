-- The names and registration of each store, as the terminals print them.
CREATE TABLE HO_STORE (
    STCMCD VARCHAR(4) NOT NULL,
    STBUUT VARCHAR(4) NOT NULL,
    CompanyName VARCHAR(50),
    StoreName VARCHAR(50),
    BranchName VARCHAR(50),
    RegNo VARCHAR(20),
    CeoName VARCHAR(20),
    StorePhone VARCHAR(30),
    CSCenter VARCHAR(30),
    Address VARCHAR(200),
    PRIMARY KEY (STCMCD, STBUUT)
);

-- The demo store.
INSERT INTO HO_STORE (STCMCD, STBUUT, CompanyName, StoreName, BranchName, RegNo, CeoName, StorePhone, CSCenter, Address)
VALUES ('9999', '9999', '켈바네 데모', '데모 한식당', '본점', '1234567890', '김데모', '0212345678', '15880000',
        '서울특별시 중구 데모로 1')
ON CONFLICT (STCMCD, STBUUT) DO NOTHING;
