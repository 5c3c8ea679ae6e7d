-- The store's table reservations (F4104 rows of kind 'R' not cancelled) taken
-- or reserved between two dates ("yyyymmdd"), whose guest name, phone number
-- or memo holds the search text (all when it is empty); by reserved date and time.
SELECT r.OBPOID, r.OBDATE, r.OBNUMB, r.OBJUMU, r.OBTEL, r.OBJBDT, r.OBJBTM, r.OBYEDT, r.OBYETM, r.OBCNT,
       r.OBFLAG, r.OBYTNB, r.OBBIGO, r.OBYMSG
FROM F4104 r
WHERE r.OBCMCD = :COMPCODE AND r.OBBUUT = :STORECODE AND r.OBJUGU = 'R' AND COALESCE(r.OBEDFL, 0) = 0
  AND ((r.OBJBDT BETWEEN :date_Search1 AND :date_Search2) OR (r.OBYEDT BETWEEN :date_Search1 AND :date_Search2))
  AND (COALESCE(:edt_Search, '') = ''
       OR r.OBJUMU LIKE '%' || :edt_Search || '%' OR r.OBTEL LIKE '%' || :edt_Search || '%'
       OR r.OBBIGO LIKE '%' || :edt_Search || '%')
ORDER BY r.OBYEDT, r.OBYETM, r.OBPOID, r.OBDATE, r.OBNUMB;
