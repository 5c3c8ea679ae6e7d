-- The family rows of a member (:a_adnb) of the store :a_buut from the local
-- copy of F0110, in the order of their sequence AFSEQ. AFBIDT is "yyyymmdd".
SELECT AFCMCD, AFBUUT, AFADNB, AFSEQ, AFSEX, AFRELA, AFSUNG, AFBIDT, AFYMGU1, AFMOBI
  FROM F0110
 WHERE AFCMCD = CAST(:a_cmcd AS VARCHAR(4)) AND AFBUUT = CAST(:a_buut AS VARCHAR(4))
   AND AFADNB = CAST(:a_adnb AS VARCHAR(8))
 ORDER BY AFSEQ;
