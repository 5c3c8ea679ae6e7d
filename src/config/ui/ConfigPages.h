#pragma once
// The builders of the settings screen's pages: each makes its page's
// controls, binds them to gConfig and registers its caption labels.
class QWidget;
class Tf302_ConfigEnv;

namespace ConfigPages {
void Store(Tf302_ConfigEnv& s, QWidget* page);      // 1: store information
void Sale(Tf302_ConfigEnv& s, QWidget* page);       // 2, first sub-page
void Printing(Tf302_ConfigEnv& s, QWidget* page);   // 2, second sub-page
void Points(Tf302_ConfigEnv& s, QWidget* page);     // 3
void Devices(Tf302_ConfigEnv& s, QWidget* page);    // 6
}
