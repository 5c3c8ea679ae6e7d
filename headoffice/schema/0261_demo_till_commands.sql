-- The demo terminals' sub menu offers the counter commands, the deposit
-- window and the item registration from the till; the manager (100) may
-- register items there, the cashier (200) may not. Two deposit items.
UPDATE F0000 SET
    FBST10 = 716, FBSN10 = '환경분담금',
    FBST11 = 810, FBSN11 = '카운트시작',
    FBST12 = 817, FBSN12 = '카운트추가',
    FBST13 = 811, FBSN13 = '카운트해제',
    FBST14 = 818, FBSN14 = '카운트삭제',
    FBST15 = 809, FBSN15 = '판매2적용',
    FBST16 = 832, FBSN16 = '제품등록',
    FBST17 = 833, FBSN17 = '제품해제',
    FBST18 = 831, FBSN18 = '전송구분',
    FBST19 = 820, FBSN19 = '1 + 1',
    FBST20 = 814, FBSN20 = '판매수시작'
WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID IN ('99', '11');

INSERT INTO F0030 (PACMCD, PAADNB, PAPGID, PAREAU, PAWRAU, PADEAU) VALUES
    ('9999', '00000100', 'F02_ITEMENTRY', 1, 1, 1),
    ('9999', '00000200', 'F02_ITEMENTRY', 1, 0, 0)
ON CONFLICT (PACMCD, PAADNB, PAPGID) DO NOTHING;

-- Deposit items are never sold from a button (IMSTGU '2'); they sit in no
-- shown category.
INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, IMPRC1, IMPRC2, IMPRC3,
                   IMCOLOR, IMKSGU, IMIDGU, IMTXGU, IMSTGU, IMPSFL, IMJUFL, IMPOFL, IMHJFL, IMUSFL, IMSEQ,
                   IMPORT, IMPAMT, IMDCRT, IMDAMT, IMJUPR, IMPRCH, imtprc, imyprc1, IMCOUNTFL, IMLADT) VALUES
    ('9999', '9999', '9001', '1', '8800000009001', '일회용컵 보증금', '일회용컵 보증금', '099', '099', 300, 300, 300, '001', '003', '0', '1', '2', 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '2026-01-05 09:00:00'),
    ('9999', '9999', '9002', '1', '8800000009002', '유리병 보증금', '유리병 보증금', '099', '099', 100, 100, 100, '001', '003', '0', '1', '2', 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, '2026-01-05 09:00:00')
ON CONFLICT (IMCMCD, IMBUUT, IMITNB) DO NOTHING;
