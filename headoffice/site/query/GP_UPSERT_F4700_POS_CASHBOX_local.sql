-- Local twin of GP_UPSERT_F4700_POS_CASHBOX.
-- One opening of the cash drawer: the first of the day for the terminal and
-- user makes its row, every later one counts it up. Date and times are the
-- database's own (text of CURRENT_TIMESTAMP: "yyyy-mm-dd hh:mm:ss..." on both
-- engines); CBPGID names the window of the latest opening.
INSERT INTO F4700 (CBCMCD, CBBUUT, CBPOID, CBDATE, CBTGRD, CBKUSR, CBSTTM, CBEDTM, CBCNT, CBJEFL,
    CBWORK, CBPGID, CBLADT)
VALUES (:CBCMCD, :CBBUUT, :CBPOID,
    REPLACE(SUBSTR(CAST(CURRENT_TIMESTAMP AS VARCHAR(40)), 1, 10), '-', ''),
    '01', :CBKUSR,
    REPLACE(SUBSTR(CAST(CURRENT_TIMESTAMP AS VARCHAR(40)), 12, 8), ':', ''),
    REPLACE(SUBSTR(CAST(CURRENT_TIMESTAMP AS VARCHAR(40)), 12, 8), ':', ''),
    1, 0, :CBWORK, :CBPGID, CURRENT_TIMESTAMP)
ON CONFLICT (CBCMCD, CBBUUT, CBPOID, CBDATE, CBTGRD, CBKUSR) DO UPDATE SET
    CBEDTM = excluded.CBEDTM, CBCNT = F4700.CBCNT + 1, CBWORK = excluded.CBWORK,
    CBPGID = excluded.CBPGID, CBLADT = excluded.CBLADT;
