-- The delivery or reservation order of one stored sale; OBJTM and OBYTM are
-- its order and pick-up times as "yyyy-MM-dd hh:mm:ss" (null when not set).
SELECT OBDATE,
       CASE WHEN LENGTH(COALESCE(OBJBDT, '')) = 8 AND LENGTH(COALESCE(OBJBTM, '')) = 6
            THEN SUBSTR(OBJBDT, 1, 4) || '-' || SUBSTR(OBJBDT, 5, 2) || '-' || SUBSTR(OBJBDT, 7, 2) || ' '
                 || SUBSTR(OBJBTM, 1, 2) || ':' || SUBSTR(OBJBTM, 3, 2) || ':' || SUBSTR(OBJBTM, 5, 2) END AS OBJTM,
       CASE WHEN LENGTH(COALESCE(OBYEDT, '')) = 8 AND LENGTH(COALESCE(OBYETM, '')) = 6
            THEN SUBSTR(OBYEDT, 1, 4) || '-' || SUBSTR(OBYEDT, 5, 2) || '-' || SUBSTR(OBYEDT, 7, 2) || ' '
                 || SUBSTR(OBYETM, 1, 2) || ':' || SUBSTR(OBYETM, 3, 2) || ':' || SUBSTR(OBYETM, 5, 2) END AS OBYTM,
       OBJUGU, OBJUMU, OBJUPE, OBJUTL, OBJUMB, OBRPER, OBTEL, OBMOBI, OBZIP, OBADDR, OBBIGO
  FROM F4104
 WHERE OBCMCD = :A_CMCD AND OBBUUT = :A_BUUT AND OBPOID = :A_POID AND OBDATE = :A_DATE
   AND OBNUMB = CAST(:A_NUMB AS INTEGER);
