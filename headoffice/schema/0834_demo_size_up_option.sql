-- The demo's option group "사이즈업 이벤트" sells what its name says: the
-- larger cup is an option item of 500 won added to the drink (its rows so
-- far named only the drinks that offer it, so the option charged nothing).
-- The option item sits in no shown group; it is sold only as an option.
INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, IMPRC1, IMPRC2, IMPRC3,
                   IMCOLOR, IMKSGU, IMIDGU, IMTXGU, IMSTGU, IMPSFL, IMJUFL, IMPOFL, IMHJFL, IMUSFL, IMSEQ,
                   IMPORT, IMPAMT, IMDCRT, IMDAMT, IMJUPR, IMPRCH, imtprc, imyprc1, IMCOUNTFL, IMLADT) VALUES
    ('9999', '9999', '9010', '1', '8800000009010', '사이즈업', '사이즈업', '099', '099', 500, 500, 500, '001',
     '001', '0', '1', '', 1, 0, 1, 1, 0, 10, 0, 0, 0, 0, 0, 0, 500, 0, 0, '2026-01-05 09:00:00')
ON CONFLICT (IMCMCD, IMBUUT, IMITNB) DO NOTHING;

INSERT INTO F0211 (NDCMCD, NDBUUT, NDSEQ, NDNUMB, NDITNB, NDFLAG, NDHNQY, NDQTY, NDUPRC, NDLADT) VALUES
    ('9999', '9999', 1, 5, '9010', 0, 1, 1, 500, '2026-01-05 09:00:00')
ON CONFLICT (NDCMCD, NDBUUT, NDSEQ, NDNUMB) DO NOTHING;
