-- The barcode message state of a member: ret_cnt the requests recorded for
-- the barcode :A_abbar, ret_stat those still waiting to be sent.
SELECT COUNT(*) AS ret_cnt, COALESCE(SUM(CASE WHEN MRSTAT = 0 THEN 1 ELSE 0 END), 0) AS ret_stat
  FROM HO_MMS_REQUEST
 WHERE MRCMCD = CAST(:a_CMCD AS VARCHAR(4)) AND MRADNB = CAST(:A_adnb AS VARCHAR(8))
   AND MRBAR = CAST(:A_abbar AS VARCHAR(40));
