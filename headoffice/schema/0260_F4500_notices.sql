-- The head office's notice board for its stores (FBBUUT '0000': every store).
CREATE TABLE F4500 (
    FBCMCD VARCHAR(4) NOT NULL,
    FBNUMB INTEGER NOT NULL,
    FBBUUT VARCHAR(4) NOT NULL,
    FBTITL VARCHAR(200),
    FBCONT VARCHAR(4000),
    FBROUTE VARCHAR(200),
    FBDATE VARCHAR(8),
    FBWORK VARCHAR(8),
    FBPGID VARCHAR(40),
    FBLADT TIMESTAMP,
    PRIMARY KEY (FBCMCD, FBNUMB)
);

-- Three notices of the demo head office.
INSERT INTO F4500 (FBCMCD, FBNUMB, FBBUUT, FBTITL, FBCONT, FBROUTE, FBDATE, FBLADT) VALUES
    ('9999', 1, '0000', '연말 영업시간 안내', '12월 31일은 오후 9시에 영업을 마칩니다.', '', '20261201', '2026-12-01 09:00:00'),
    ('9999', 2, '9999', '신메뉴 교육', '12월 20일 오후 3시 신메뉴 교육이 있습니다.', '', '20261205', '2026-12-05 09:00:00'),
    ('9999', 3, '0000', '카드단말기 점검', '12월 22일 새벽 카드단말기 점검이 있습니다.', '', '20261210', '2026-12-10 09:00:00')
ON CONFLICT (FBCMCD, FBNUMB) DO NOTHING;
