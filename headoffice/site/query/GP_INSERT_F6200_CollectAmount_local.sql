-- Local twin of GP_INSERT_F6200_CollectAmount.
-- Records a terminal's middle collection (kind "3", cash taken out of the
-- drawer) and middle deposit (kind "4", cash put in) of a business date as
-- entries of the expense book, each under the next number of its day; an
-- amount of 0 records nothing. The closing counts them as PLPOCH and PLPOIB,
-- the drawer's hold amount takes them off and adds them.
INSERT INTO F6200 (DECMCD, DEBUUT, DEDATE, DESEQ, DEPOID, DEGUBN, DEAMT, DEBIGO, DEPLSEQ, DEWORK, DEPGID, DELADT)
SELECT :A_DECMCD, :A_DEBUUT, :A_DEDATE,
       (SELECT COALESCE(MAX(s.DESEQ), 0) + 1 FROM F6200 s
        WHERE s.DECMCD = :A_DECMCD AND s.DEBUUT = :A_DEBUUT AND s.DEDATE = :A_DEDATE),
       :A_DEPOID, '3', CAST(:A_camt AS INTEGER), '중간회수', 0, :A_DEWORK, :A_DEPGID, CURRENT_TIMESTAMP
WHERE CAST(:A_camt AS INTEGER) > 0;

INSERT INTO F6200 (DECMCD, DEBUUT, DEDATE, DESEQ, DEPOID, DEGUBN, DEAMT, DEBIGO, DEPLSEQ, DEWORK, DEPGID, DELADT)
SELECT :A_DECMCD, :A_DEBUUT, :A_DEDATE,
       (SELECT COALESCE(MAX(s.DESEQ), 0) + 1 FROM F6200 s
        WHERE s.DECMCD = :A_DECMCD AND s.DEBUUT = :A_DEBUUT AND s.DEDATE = :A_DEDATE),
       :A_DEPOID, '4', CAST(:A_iamt AS INTEGER), '중간입금', 0, :A_DEWORK, :A_DEPGID, CURRENT_TIMESTAMP
WHERE CAST(:A_iamt AS INTEGER) > 0;
