-- The postal address book the address search reads: one row per postal code
-- and sequence, ZPADDR the address as it is written. The demo rows are
-- made-up places.
CREATE TABLE F0001 (
    ZPCODE VARCHAR(10) NOT NULL,
    ZPSEQ VARCHAR(10) NOT NULL,
    ZPDO VARCHAR(100),
    ZPSI VARCHAR(100),
    ZPDONG VARCHAR(100),
    ZPRI VARCHAR(100),
    ZPDMY VARCHAR(100),
    ZPBUNJ VARCHAR(100),
    ZPAPT VARCHAR(255),
    ZPADDR VARCHAR(255),
    PRIMARY KEY (ZPCODE, ZPSEQ)
);

INSERT INTO F0001 (ZPCODE, ZPSEQ, ZPDO, ZPSI, ZPDONG, ZPAPT, ZPADDR) VALUES
    ('123456', '1', '서울특별시', '가람구', '하늘동', '', '서울특별시 가람구 하늘동'),
    ('123457', '1', '서울특별시', '가람구', '하늘동', '하늘마을아파트', '서울특별시 가람구 하늘동 하늘마을아파트'),
    ('123458', '1', '서울특별시', '가람구', '별빛동', '', '서울특별시 가람구 별빛동'),
    ('123459', '1', '서울특별시', '가람구', '별빛동', '별빛초등학교', '서울특별시 가람구 별빛동 별빛초등학교'),
    ('234567', '1', '경기도', '누리시', '바람읍', '', '경기도 누리시 바람읍'),
    ('234568', '1', '경기도', '누리시', '바람읍', '누리시청', '경기도 누리시 바람읍 누리시청'),
    ('345678', '1', '부산광역시', '물결구', '바다동', '', '부산광역시 물결구 바다동'),
    ('345679', '1', '부산광역시', '물결구', '바다동', '바다중학교', '부산광역시 물결구 바다동 바다중학교')
ON CONFLICT (ZPCODE, ZPSEQ) DO NOTHING;

-- A member's sales are read by member number.
CREATE INDEX F4100_MEMBER ON F4100 (SHCMCD, SHADNB);
CREATE INDEX F4400_MEMBER ON F4400 (TICMCD, TIADNB);
