-- Member grades of the demo company (common codes of group '16'), the demo
-- member's grade and point balance, and the company's sender number.
INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDSNAM, CDLADT, CDUSFL) VALUES
    ('9999', '16', '001', '일반', '일반', '2026-01-05 09:00:00', 0),
    ('9999', '16', '002', '실버', '실버', '2026-01-05 09:00:00', 0),
    ('9999', '16', '003', '골드', '골드', '2026-01-05 09:00:00', 0),
    ('9999', '16', '004', 'VIP', 'VIP', '2026-01-05 09:00:00', 0)
ON CONFLICT (CDCMCD, CDGUCD, CDSSCD) DO NOTHING;

UPDATE F0100 SET ABGRAD = '001', ABPJAN = 1200
 WHERE ABCMCD = '9999' AND ABADNB = '00000001' AND ABGRAD IS NULL AND ABPJAN IS NULL;

INSERT INTO HO_SMS_SENDER (SSCMCD, SSFROM) VALUES ('9999', '02-0000-9999')
ON CONFLICT (SSCMCD) DO NOTHING;
