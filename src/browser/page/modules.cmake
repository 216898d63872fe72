# The page's script, the one list of it: its ES modules (one job each;
# docs/design.md says which) and their unit tests. The page is bundled from
# the modules (../CMakeLists.txt); the tests run under node --test, and
# every file is checked for syntax errors (CMakeLists.txt here).
set(ZOBIRA_PAGE_MODULES
    answer_buttons.js announcer.js base64.js cell_shapes.js chart.js find_ahead.js keys.js listbox.js main.js modal.js
    name_card.js name_facts.js number_text.js own_lists.js paper.js parent_name.js phone_view.js plugin.js popularity.js
    print_view.js program_interface.js program_load.js run_controls.js run_model.js runs.js
    screen.js screen_marks.js sheet_search.js shortlist_file.js shortlist_panel.js
    shortlist_people.js shortlist_ranks.js shortlist_store.js shown_list.js shown_panel.js
    top_setting.js)
set(ZOBIRA_PAGE_TESTS
    answer_buttons_test.js announcer_test.js base64_test.js chart_test.js find_ahead_test.js keys_test.js listbox_test.js
    modal_test.js name_card_test.js name_facts_test.js number_text_test.js own_lists_test.js paper_test.js phone_view_test.js
    popularity_test.js print_view_test.js program_load_test.js run_model_test.js runs_test.js
    screen_test.js shortlist_file_test.js shortlist_people_test.js shortlist_ranks_test.js
    shortlist_store_test.js shown_list_test.js top_setting_test.js)
