-- The settled bills of a terminal on one sale date ("yyyymmdd") for the table
-- map's list: amount, guests, payment time, customer, the time the table was
-- opened to the payment, the payment form of the largest payment and the
-- cashier who took it (the sale's staff member, SHWORK); returns too (the screen leaves them out).
SELECT h.SHAMT, COALESCE(h.SHCCNT, 0) AS cntsum,
       SUBSTR(h.SHTIME, 1, 2) || ':' || SUBSTR(h.SHTIME, 3, 2) || ':' || SUBSTR(h.SHTIME, 5, 2) AS shtime,
       COALESCE((SELECT c.ABNAME FROM F0100 c
                 WHERE c.ABCMCD = h.SHCMCD AND c.ABADNB = h.SHADNB LIMIT 1), '') AS adnb_name,
       CASE WHEN COALESCE(h.SHENTM, '') = '' THEN ''
            ELSE SUBSTR(h.SHENTM, 1, 2) || ':' || SUBSTR(h.SHENTM, 3, 2) || '~'
                 || SUBSTR(h.SHTIME, 1, 2) || ':' || SUBSTR(h.SHTIME, 3, 2) END AS SHentt,
       COALESCE((SELECT CASE p.SSKYTY WHEN '001' THEN '현금' WHEN '002' THEN '현금영수증' WHEN '003' THEN '카드'
                                      WHEN '004' THEN '통장입금' WHEN '005' THEN '포인트'
                                      WHEN '006' THEN '상품권' WHEN '008' THEN '선입금' WHEN '009' THEN '미수'
                                      WHEN '010' THEN '쿠폰' WHEN '011' THEN '제휴쿠폰' ELSE '기타' END
                 FROM F4102 p
                 WHERE p.SSCMCD = h.SHCMCD AND p.SSBUUT = h.SHBUUT AND p.SSPOID = h.SHPOID
                   AND p.SSDATE = h.SHDATE AND p.SSNUMB = h.SHNUMB
                 ORDER BY p.SSAMT DESC, p.SSSEQ LIMIT 1), '') AS cdname,
       COALESCE((SELECT u.ABNAME FROM F0050 u WHERE u.UICMCD = h.SHCMCD AND u.UIADNB = h.SHWORK
                 LIMIT 1), '') AS sskusr_name,
       h.SHFLR AS shflr, h.SHTANB AS shtanb
FROM F4100 h
WHERE h.SHCMCD = :COMPCODE AND h.SHBUUT = :STORECODE AND h.SHPOID = :PosID AND h.SHDATE = :DATE
ORDER BY h.SHTIME, h.SHNUMB;
