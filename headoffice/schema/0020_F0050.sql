-- The staff of every store with their logins and rights. UIPPAS holds only a
-- crypto_pwhash_str verifier of the login password, never the password.
CREATE TABLE F0050 (
    UICMCD VARCHAR(4) NOT NULL,
    UIADNB VARCHAR(8) NOT NULL,
    UIBUUT VARCHAR(4) NOT NULL,
    UIBAR VARCHAR(30),
    UIPUSR VARCHAR(10),
    UIUSER VARCHAR(10),
    UIPASS VARCHAR(30),
    UIPPAS VARCHAR(128),
    UIYAUG SMALLINT,
    UIJAUG SMALLINT,
    UITAUG SMALLINT,
    UIPAUG SMALLINT,
    UIHAUG SMALLINT,
    UIKAUG SMALLINT,
    UIMAUG SMALLINT,
    UISAUG SMALLINT,
    UIGAUG SMALLINT,
    UIIAUG SMALLINT,
    UIUAUG SMALLINT,
    ABNAME VARCHAR(100),
    ABJIKC VARCHAR(3),
    ABJIKK VARCHAR(3),
    CDNAME VARCHAR(50),
    PRIMARY KEY (UICMCD, UIADNB)
);

-- Demo staff of store 9999: a manager with every right (login 100, password
-- 1234, barcode 8800000001001) and a cashier who may sell and little else
-- (login 200, password 5678, barcode 8800000002002).
INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIBAR, UIPUSR, UIUSER, UIPPAS,
                   UIYAUG, UIJAUG, UITAUG, UIPAUG, UIHAUG, UIKAUG, UIMAUG, UISAUG, UIGAUG, UIIAUG, UIUAUG,
                   ABNAME, ABJIKC, ABJIKK, CDNAME)
VALUES ('9999', '00000100', '9999', '8800000001001', '100', '100',
        '$argon2id$v=19$m=65536,t=2,p=1$Qvuzvz7CPWBhvrd8MlWZ/g$gMJMglfuLVd1mj52FKhoCymNVdsel92WtolWARlze3A',
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
        '김매니저', '010', '010', '점장')
ON CONFLICT (UICMCD, UIADNB) DO NOTHING;

INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIBAR, UIPUSR, UIUSER, UIPPAS,
                   UIYAUG, UIJAUG, UITAUG, UIPAUG, UIHAUG, UIKAUG, UIMAUG, UISAUG, UIGAUG, UIIAUG, UIUAUG,
                   ABNAME, ABJIKC, ABJIKK, CDNAME)
VALUES ('9999', '00000200', '9999', '8800000002002', '200', '200',
        '$argon2id$v=19$m=65536,t=2,p=1$ZjkCTJZwFx/w/FCT2GRU6A$hddSVIrge/SOKccjgISrIrsbG/cTnm6izt9qeoQ4hA4',
        1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        '이캐셔', '020', '020', '캐셔')
ON CONFLICT (UICMCD, UIADNB) DO NOTHING;
