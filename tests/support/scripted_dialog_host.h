#pragma once

#include "platform/dialogs/dialog_host.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A DialogHost for running forms without a display: each dialog takes the next answer queued
// for its kind, and every request is recorded for the test to inspect. A dialog shown with no
// answer queued is a mistake in the test, not a user action, so it throws std::logic_error
// (never PlatformError, which a form would report as a system message).
class ScriptedDialogHost : public DialogHost {
public:
    enum class Call { OpenPicture, SavePicture, Question, Message, Error };

    struct Box {
        std::string caption;
        std::string text;
    };

    struct Question {
        std::string caption;
        std::string text;
        QuestionButtons buttons;
    };

    // The file the user picks in the next open (or save) dialog; std::nullopt cancels it.
    void queueOpen(std::optional<std::string> choice);
    void queueSave(std::optional<std::string> choice);
    // The button the user presses in the next question box: Yes, No or Cancel (Cancel only in a
    // box that has it).
    void queueAnswer(ModalResult answer);

    // Answers queued but not yet used, of every kind.
    [[nodiscard]] std::size_t unusedAnswers() const;
    void discardUnusedAnswers();

    [[nodiscard]] const std::vector<FileDialogRequest>& openRequests() const { return openRequests_; }
    [[nodiscard]] const std::vector<FileDialogRequest>& saveRequests() const { return saveRequests_; }
    [[nodiscard]] const std::vector<Question>& questions() const { return questions_; }
    [[nodiscard]] const std::vector<Box>& messages() const { return messages_; }
    [[nodiscard]] const std::vector<Box>& errors() const { return errors_; }
    // Every request of any kind, in the order received.
    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }

    std::optional<std::string> openPicture(const FileDialogRequest& request) override;
    std::optional<std::string> savePicture(const FileDialogRequest& request) override;
    ModalResult askQuestion(const std::string& caption, const std::string& text,
                            QuestionButtons buttons) override;
    void showMessage(const std::string& caption, const std::string& text) override;
    void showError(const std::string& caption, const std::string& text) override;

private:
    std::deque<std::optional<std::string>> openAnswers_;
    std::deque<std::optional<std::string>> saveAnswers_;
    std::deque<ModalResult> questionAnswers_;

    std::vector<FileDialogRequest> openRequests_;
    std::vector<FileDialogRequest> saveRequests_;
    std::vector<Question> questions_;
    std::vector<Box> messages_;
    std::vector<Box> errors_;
    std::vector<Call> calls_;
};

} // namespace velmora
