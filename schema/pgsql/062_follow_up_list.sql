-- A visit that an audited visit planned is named by that one's 下次回访ID; a delete asks for it.
CREATE INDEX qxhf_next_visit ON qxhf (下次回访ID);
