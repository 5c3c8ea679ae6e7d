-- Demo stock and report codes: book stock and stock units of the bakery and coffee items, the
-- bakery's production classes (F3220, items by IMSDKI/IMSJKI) and an
-- order pattern for the morning delivery.
INSERT INTO F3210 (JGCMCD, JGBUUT, JGITNB, JGQTY, JGUNIT, JGSIZE)
SELECT IMCMCD, IMBUUT, IMITNB,
       CASE WHEN IMITNB IN ('3005', '3006', '3008', '3009') THEN 12 WHEN IMITNB LIKE '1%' THEN 1200 ELSE 40 END,
       CASE WHEN IMITNB LIKE '1%' THEN 'CUP' ELSE 'EA' END,
       CASE WHEN IMITNB IN ('3005', '3006', '3008', '3009') THEN '판' WHEN IMITNB LIKE '1%' THEN '잔' ELSE '개' END
FROM F0200 WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND (IMITNB LIKE '1%' OR IMITNB LIKE '3%');
UPDATE F0200 SET IMSDKI = '101', IMSJKI = '101'
WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND IMITNB IN ('3001', '3002', '3003', '3004', '3005', '3006', '3007');
UPDATE F0200 SET IMSDKI = '101', IMSJKI = '102'
WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND IMITNB IN ('3008', '3009', '3010');

INSERT INTO F3220 (PCCMCD, PCBUUT, PCGKID, PCMKID, PCNAME, PCSEQ) VALUES
    ('9999', '9999', '101', '', '제과 생산', 1),
    ('9999', '9999', '101', '101', '제빵', 1),
    ('9999', '9999', '101', '102', '디저트', 2);

INSERT INTO F3290 (PTCMCD, PTBUUT, PTCODE, PTNAME, PTSEQ) VALUES
    ('9999', '9999', '001', '아침 빵 발주', 1);
INSERT INTO F3291 (PICMCD, PIBUUT, PICODE, PIITNB, PISEQ) VALUES
    ('9999', '9999', '001', '3001', 1),
    ('9999', '9999', '001', '3002', 2),
    ('9999', '9999', '001', '3005', 3),
    ('9999', '9999', '001', '3007', 4);

-- Item types (common-code group 02) for the quick product registration.
INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDSNAM, CDLADT, CDUSFL) VALUES
    ('9999', '02', '0', '전체', '전체', '2026-01-05 09:00:00', 0),
    ('9999', '02', '1', '제품', '제품', '2026-01-05 09:00:00', 0),
    ('9999', '02', '2', '상품', '상품', '2026-01-05 09:00:00', 0),
    ('9999', '02', '3', '원재료', '원재료', '2026-01-05 09:00:00', 0)
ON CONFLICT (CDCMCD, CDGUCD, CDSSCD) DO NOTHING;

-- Coupon issue reasons (common-code group 46) for the coupon report.
INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDSNAM, CDLADT, CDUSFL) VALUES
    ('9999', '46', '001', '신규 가입', '신규 가입', '2026-01-05 09:00:00', 0),
    ('9999', '46', '002', '생일', '생일', '2026-01-05 09:00:00', 0),
    ('9999', '46', '003', '불만 보상', '불만 보상', '2026-01-05 09:00:00', 0)
ON CONFLICT (CDCMCD, CDGUCD, CDSSCD) DO NOTHING;

-- The demo manager may register items from the sale screen.
INSERT INTO F0030 (PACMCD, PAADNB, PAPGID, PAREAU, PAWRAU, PADEAU) VALUES
    ('9999', '00000100', 'F02_ITEMENTRY', 1, 1, 1)
ON CONFLICT (PACMCD, PAADNB, PAPGID) DO NOTHING;
