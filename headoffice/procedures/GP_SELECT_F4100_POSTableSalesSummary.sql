-- The settled sales of a terminal's business date ("yyyymmdd") for the table
-- map's sales state, one row: bills, payments by kind, discounts, returns,
-- taxable and tax-free amounts, and the opening floats of the store and of
-- the terminal. With a_time ("hhnnss") only the bills paid from that time on;
-- empty: the whole date. Prepayments, receivables and gift certificates sold
-- are no sales; returns count in "cancel" only.
SELECT COUNT(s.SHNUMB) AS cnt,
       COALESCE(SUM(s.c001 + s.c002), 0) AS cash, COALESCE(SUM(s.c003), 0) AS card,
       COALESCE(SUM(s.c004), 0) AS tongjang, COALESCE(SUM(s.c005), 0) AS point,
       COALESCE(SUM(s.c012), 0) AS okuse, COALESCE(SUM(s.c010), 0) AS coupon,
       COALESCE(SUM(s.c011), 0) AS jeheui, COALESCE(SUM(s.SHDAMT), 0) AS damt,
       COALESCE(SUM(s.SHSAMT), 0) AS samt, COALESCE(SUM(s.SHCUAT), 0) AS cuat,
       COALESCE((SELECT -SUM(r.SHAMT) FROM F4100 r
                 WHERE r.SHCMCD = :a_cmcd AND r.SHBUUT = :a_buut AND r.SHPOID = :a_poid AND r.SHDATE = :a_date
                   AND r.SHPNTY IN ('010', '011')
                   AND (COALESCE(:a_time, '') = '' OR r.SHTIME >= :a_time)), 0) AS cancel,
       COALESCE(SUM(s.c006), 0) AS sangpum, COALESCE(SUM(s.c008), 0) AS sunib,
       COALESCE(SUM(s.c009), 0) AS misu, COALESCE(SUM(s.SHKAMT), 0) AS kamt,
       COALESCE(SUM(s.SHBAMT), 0) AS bamt,
       COALESCE((SELECT SUM(o.PLYAMT) FROM F4600 o
                 WHERE o.PLCMCD = :a_cmcd AND o.PLBUUT = :a_buut AND o.PLDATE = :a_date AND o.PLMAGU = '1'), 0)
           AS opensije,
       COALESCE((SELECT SUM(o.PLYAMT) FROM F4600 o
                 WHERE o.PLCMCD = :a_cmcd AND o.PLBUUT = :a_buut AND o.PLPOID = :a_poid AND o.PLDATE = :a_date
                   AND o.PLMAGU = '1'), 0) AS posopensije
FROM (SELECT h.SHNUMB, h.SHDAMT, h.SHSAMT, h.SHCUAT, h.SHKAMT, h.SHBAMT,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '001' THEN p.SSAMT ELSE 0 END), 0) AS c001,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '002' THEN p.SSAMT ELSE 0 END), 0) AS c002,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '003' THEN p.SSAMT ELSE 0 END), 0) AS c003,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '004' THEN p.SSAMT ELSE 0 END), 0) AS c004,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '005' THEN p.SSAMT ELSE 0 END), 0) AS c005,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '006' THEN p.SSAMT ELSE 0 END), 0) AS c006,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '008' THEN p.SSAMT ELSE 0 END), 0) AS c008,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '009' THEN p.SSAMT ELSE 0 END), 0) AS c009,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '010' THEN p.SSAMT ELSE 0 END), 0) AS c010,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '011' THEN p.SSAMT ELSE 0 END), 0) AS c011,
             COALESCE(SUM(CASE WHEN p.SSKYTY = '012' THEN p.SSAMT ELSE 0 END), 0) AS c012
      FROM F4100 h
      LEFT JOIN F4102 p
          ON p.SSCMCD = h.SHCMCD AND p.SSBUUT = h.SHBUUT AND p.SSPOID = h.SHPOID
         AND p.SSDATE = h.SHDATE AND p.SSNUMB = h.SHNUMB
      WHERE h.SHCMCD = :a_cmcd AND h.SHBUUT = :a_buut AND h.SHPOID = :a_poid AND h.SHDATE = :a_date
        AND COALESCE(h.SHPNTY, '') NOT IN ('002', '016', '017', '023', '010', '011')
        AND (COALESCE(:a_time, '') = '' OR h.SHTIME >= :a_time)
      GROUP BY h.SHNUMB, h.SHDAMT, h.SHSAMT, h.SHCUAT, h.SHKAMT, h.SHBAMT) s;
