-- The store's table reservations (F4104 rows of kind 'R' not cancelled) taken
-- or reserved between two dates ("yyyymmdd"), whose guest name, phone number
-- or memo holds the search text (all when it is empty); by reserved date and
-- time. The text is matched as typed: "%", "_" and "!" in it are no wildcards.
WITH W AS (
    SELECT COALESCE(CAST(:edt_Search AS VARCHAR(200)), '') AS WD,
           REPLACE(REPLACE(REPLACE(COALESCE(CAST(:edt_Search AS VARCHAR(200)), ''), '!', '!!'), '%', '!%'), '_', '!_') AS LK
)
SELECT r.OBPOID, r.OBDATE, r.OBNUMB, r.OBJUMU, r.OBTEL, r.OBJBDT, r.OBJBTM, r.OBYEDT, r.OBYETM, r.OBCNT,
       r.OBFLAG, r.OBYTNB, r.OBBIGO, r.OBYMSG
FROM F4104 r
CROSS JOIN W
WHERE r.OBCMCD = :COMPCODE AND r.OBBUUT = :STORECODE AND r.OBJUGU = 'R' AND COALESCE(r.OBEDFL, 0) = 0
  AND ((r.OBJBDT BETWEEN :date_Search1 AND :date_Search2) OR (r.OBYEDT BETWEEN :date_Search1 AND :date_Search2))
  AND (W.WD = ''
       OR r.OBJUMU LIKE '%' || W.LK || '%' ESCAPE '!' OR r.OBTEL LIKE '%' || W.LK || '%' ESCAPE '!'
       OR r.OBBIGO LIKE '%' || W.LK || '%' ESCAPE '!')
ORDER BY r.OBYEDT, r.OBYETM, r.OBPOID, r.OBDATE, r.OBNUMB;
