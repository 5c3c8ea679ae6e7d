-- A 10,000 won gift certificate item of the demo store (sold from the voucher
-- buttons, in no shown category), and two of its
-- certificates issued with a sale (range 100000000001-100000000999), the
-- second used since; both dated the day the demo is made, so that the stock
-- book, which opens on the current month, shows them.
INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, IMPRC1, IMPRC2, IMPRC3,
                   IMCOLOR, IMKSGU, IMIDGU, IMTXGU, IMSTGU, IMPSFL, IMJUFL, IMPOFL, IMHJFL, IMUSFL, IMSEQ,
                   IMPORT, IMPAMT, IMDCRT, IMDAMT, IMJUPR, IMPRCH, imtprc, imyprc1, IMCOUNTFL, IMLADT) VALUES
    ('9999', '9999', '700001', '7', '8800000700001', '상품권 1만원', '상품권', '099', '099', 10000, 10000, 10000, '001',
     '003', '0', '1', '', 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 10000, 0, 0, '2026-01-05 09:00:00')
ON CONFLICT (IMCMCD, IMBUUT, IMITNB) DO NOTHING;

INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIADNB, TIAMT, TIMESU, TIEDFL, TIYBAR, TIGiftBar,
                   TICHDATE, TIIBDATE, TIMEBUUT, TIPOID, TIMEDATE, TIWORK, TIPGID, TILADT) VALUES
    ('9999', '9999', '20261201', '004', 9001, '100000000001', '00000001', 10000, 1, 0, '9999992612010001', NULL,
     CURRENT_TIMESTAMP, NULL, '9999', '99', '20261201', '100', 'demo', CURRENT_TIMESTAMP),
    ('9999', '9999', '20261201', '004', 9002, '100000000002', '00000001', 10000, 1, 1, '9999992612010001',
     '9999992612050003', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, '9999', '99', '20261201', '100', 'demo',
     CURRENT_TIMESTAMP)
ON CONFLICT (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ) DO NOTHING;

-- The demo terminals reach the stock book from the sub menu (the guest count
-- stays on the top bar).
UPDATE F0000 SET FBST03 = 828, FBSN03 = '상품권수불부'
WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID IN ('99', '11');
