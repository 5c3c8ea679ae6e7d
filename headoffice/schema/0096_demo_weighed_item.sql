-- A bakery item sold by weight: the sale screen asks its weight in grams and
-- charges it at 12,000 won a kilogram.
INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, IMPRC1, IMPRC2, IMPRC3,
                   IMCOLOR, IMKSGU, IMIDGU, IMTXGU, IMSTGU, IMPSFL, IMJUFL, IMPOFL, IMHJFL, IMUSFL, IMSEQ,
                   IMPORT, IMPAMT, IMDCRT, IMDAMT, IMJUPR, IMPRCH, imtprc, imyprc1, IMCOUNTFL, IMLDAN, IMLADT) VALUES
    ('9999', '9999', '3011', '1', '8800000003011', '수제쿠키', '수제쿠키', '003', '005', 12000, 12000, 12000,
     '003', '001', '0', '1', '', 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 12000, 0, 'KG', '2026-01-05 09:00:00')
ON CONFLICT (IMCMCD, IMBUUT, IMITNB) DO NOTHING;
