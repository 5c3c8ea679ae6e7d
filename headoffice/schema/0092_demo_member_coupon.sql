-- The demo member holds one unused coupon for the staff discount pattern,
-- issued by the head office (store '0000').
INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIADNB, TIAMT, TIDCRT, TIMESU, TISTDT, TIEDDT,
                   TIBIGO, TIEDFL, TIHPSQ, TILADT)
VALUES ('9999', '0000', '20260105', '003', 1, '00000001', 0, 10, 1, '20260101', '20301231',
        '회원 할인 쿠폰 10%', 0, 1, '2026-01-05 09:00:00')
ON CONFLICT (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ) DO NOTHING;
