-- Records a barcode message for sending: to the member's stored mobile, from
-- the company's registered sender number. The numbers a terminal names
-- (:A_tohp, :A_fromhp) are not used. Nothing is recorded for a member
-- without a stored mobile or a barcode that is not the member's; the answer
-- is the count of requests of the barcode (ret_cnt), so a caller sees
-- whether it grew.
INSERT INTO HO_MMS_REQUEST (MRCMCD, MRSEQ, MRBUUT, MRADNB, MRMSGTYPE, MRTOHP, MRFROMHP, MRBAR, MRSTAT, MRLADT)
SELECT M.ABCMCD,
       (SELECT COALESCE(MAX(r.MRSEQ), 0) + 1 FROM HO_MMS_REQUEST r WHERE r.MRCMCD = M.ABCMCD),
       CAST(:A_buut AS VARCHAR(4)), M.ABADNB, CAST(:A_msgtype AS VARCHAR(1)), M.ABMOBI, S.SSFROM,
       CAST(:A_bcnum AS VARCHAR(40)), 0, CURRENT_TIMESTAMP
  FROM F0100 M
  JOIN HO_SMS_SENDER S ON S.SSCMCD = M.ABCMCD
 WHERE M.ABCMCD = CAST(:A_cmcd AS VARCHAR(4)) AND M.ABADNB = CAST(:A_adnb AS VARCHAR(8))
   AND COALESCE(M.ABUSFL, 0) <> 1 AND LENGTH(REPLACE(COALESCE(M.ABMOBI, ''), '-', '')) >= 10
   AND COALESCE(CAST(:A_bcnum AS VARCHAR(40)), '') <> ''
   AND (M.ABBAR = CAST(:A_bcnum AS VARCHAR(40))
        OR EXISTS (SELECT 1 FROM HO_MEMBER_BARCODE B WHERE B.MBCMCD = M.ABCMCD AND B.MBADNB = M.ABADNB
                                                        AND B.MBBAR = CAST(:A_bcnum AS VARCHAR(40))))
   AND M.ABBUUT = (SELECT MIN(X.ABBUUT) FROM F0100 X WHERE X.ABCMCD = M.ABCMCD AND X.ABADNB = M.ABADNB);

SELECT COUNT(*) AS ret_cnt
  FROM HO_MMS_REQUEST
 WHERE MRCMCD = CAST(:A_cmcd AS VARCHAR(4)) AND MRADNB = CAST(:A_adnb AS VARCHAR(8))
   AND MRBAR = CAST(:A_bcnum AS VARCHAR(40));
